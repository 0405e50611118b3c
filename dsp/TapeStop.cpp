#include "dsp/TapeStop.h"

#include "core/ParameterBinding.h"

TapeStop::TapeStop() = default;
TapeStop::~TapeStop() = default;

void TapeStop::prepare (const juce::dsp::ProcessSpec& spec) { sampleRate = spec.sampleRate; }
void TapeStop::process (const juce::dsp::ProcessContextReplacing<float>&) {}
void TapeStop::reset() {}
void TapeStop::parameterChanged (const juce::String&, float) {}

void TapeStop::bindParameters (juce::AudioProcessorValueTreeState& apvts)
{
    using namespace TapestopIDs;
    // The list is filled by the processor between the compressor's and the tape stop's
    // registrations; the values are handed over with the other modules.
    for (const auto& id : { tapeStop_stop, tapeStop_startSpeed, tapeStop_stopSpeed, tapeStop_startSync,
                            tapeStop_stopSync, tapeStop_startInterval, tapeStop_stopInterval })
        parameterChanged (id, Binding::value (apvts, id));
}

void TapeStop::registerListeners (juce::AudioProcessorValueTreeState& apvts)
{
    using namespace TapestopIDs;
    Binding::fillList (apvts, parameters,
                       { tapeStop_stop, tapeStop_startSpeed, tapeStop_stopSpeed, tapeStop_startSync,
                         tapeStop_stopSync, tapeStop_startInterval, tapeStop_stopInterval });
    Binding::listen (apvts, *this,
                     { tapeStop_stop, tapeStop_startSpeed, tapeStop_stopSpeed, tapeStop_startSync,
                       tapeStop_stopSync, tapeStop_startInterval, tapeStop_stopInterval });
}
