#include "dsp/DropoutProcessor.h"

#include "core/ParameterBinding.h"

DropoutAndVolumeProcessor::DropoutAndVolumeProcessor() = default;
DropoutAndVolumeProcessor::~DropoutAndVolumeProcessor() = default;

void DropoutAndVolumeProcessor::parameterChanged (const juce::String&, float) {}
void DropoutAndVolumeProcessor::applyAll() {}
void DropoutAndVolumeProcessor::prepare (double newSampleRate) { sampleRate = newSampleRate; }
void DropoutAndVolumeProcessor::processBlock (float*, float*, int) {}
void DropoutAndVolumeProcessor::setPosition (double) {}

void DropoutAndVolumeProcessor::bindParameters (juce::AudioProcessorValueTreeState& apvts)
{
    using namespace DropoutIDs;
    Binding::fillList (apvts, parameters,
                       { drift_and_ripple_modes, drift_and_ripple_level, width_level, dropout_modes, dropout_level,
                         dropout_SyncToBpm, dropout_interval, dropout_triggerManualDropout });

    // The drift-and-ripple pair is handed over twice on purpose: the switch configures the
    // ripples, which then need the level again.
    for (const auto& id : { drift_and_ripple_modes, drift_and_ripple_level, drift_and_ripple_modes,
                            drift_and_ripple_level, drift_and_ripple_level })
        parameterChanged (id, Binding::value (apvts, id));
    applyAll();
    parameterChanged (width_level, Binding::value (apvts, width_level));
    applyAll();
    parameterChanged (dropout_modes, Binding::value (apvts, dropout_modes));
    parameterChanged (dropout_level, Binding::value (apvts, dropout_level));
    applyAll();
    for (const auto& id : { dropout_SyncToBpm, dropout_interval, dropout_triggerManualDropout })
        parameterChanged (id, Binding::value (apvts, id));
}

void DropoutAndVolumeProcessor::registerListeners (juce::AudioProcessorValueTreeState& apvts)
{
    using namespace DropoutIDs;
    Binding::listen (apvts, *this,
                     { drift_and_ripple_modes, drift_and_ripple_level, width_level, dropout_modes, dropout_level,
                       dropout_SyncToBpm, dropout_interval, dropout_triggerManualDropout });
}
