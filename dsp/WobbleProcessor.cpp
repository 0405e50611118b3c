#include "dsp/WobbleProcessor.h"

#include "core/ParameterBinding.h"
#include "core/UtilityFunctions.h"

WobbleProcessor::WobbleProcessor (juce::AudioProcessorValueTreeState& apvts) : state (&apvts) {}
WobbleProcessor::~WobbleProcessor() = default;

void WobbleProcessor::prepare (const juce::dsp::ProcessSpec&) {}
void WobbleProcessor::process (const juce::dsp::ProcessContextReplacing<float>&) {}
void WobbleProcessor::reset() {}

void WobbleProcessor::parameterChanged (const juce::String& id, float v)
{
    if (id == WobbleProcessorIDs::bypass)
        bypassed = ! juce::approximatelyEqual (v, 0.0f);
}

void WobbleProcessor::setMasterLevel (float level) { masterLevel = level; }

void WobbleProcessor::addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout)
{
    using namespace WobbleProcessorIDs;
    auto group = std::make_unique<juce::AudioProcessorParameterGroup> ("modulation", "Modulation", "|");

    auto depthRange = [] (float end, float centre)
    {
        juce::NormalisableRange<float> range { 0.0f, end, 0.001f };
        range.setSkewForCentre (centre);
        return range;
    };

    group->addChild (Layout::boolParam (bypass, "Modulation Bypass", false));
    group->addChild (std::make_unique<Utility::MetaParameter<juce::AudioParameterChoice>> (
        juce::ParameterID { choices, 1 }, "Modulation Style",
        juce::StringArray { "Turntable", "Warped LP", "Off Center", "Reel to Reel", "Worn Cassette", "Microcassette",
                            "VHS Camcorder" },
        0));
    group->addChild (std::make_unique<Utility::MetaParameter<juce::AudioParameterFloat>> (
        juce::ParameterID { combinedLevels, 1 }, "Modulation Level", juce::NormalisableRange<float> { 0.0f, 100.0f, 0.001f, 1.0f },
        50.0f));
    group->addChild (Layout::plainFloat (flutterRate, "Flutter Rate", 6.0f, 12.0f, 6.0f));
    group->addChild (Layout::floatParam (flutterDepth, "Flutter Depth", depthRange (200.0f, 30.0f), 13.5f));
    group->addChild (Layout::choiceParam (flutterInterval, "Flutter Interval",
                                          { "1/4D", "1/4", "1/8D", "1/4T", "1/8", "1/16D", "1/8T", "1/16", "1/32D",
                                            "1/16T", "1/32", "1/32T" },
                                          3));
    group->addChild (Layout::plainFloat (wowRate, "Wow Rate", 0.01f, 2.0f, 0.5f));
    group->addChild (Layout::floatParam (wowDepth, "Wow Depth", depthRange (800.0f, 150.0f), 28.125f));
    group->addChild (Layout::choiceParam (wowInterval, "Wow Interval",
                                          { "8/1", "6/1", "8/1T", "4/1", "3/1", "4/1T", "2/1", "3/2", "2/1T", "1/1",
                                            "3/4", "2/3", "1/2", "1/2T" },
                                          6));
    group->addChild (Layout::boolParam (syncToHost, "Modulation Sync to Host", false));
    group->addChild (Layout::plainFloat (flux, "Modulation Flux", 0.0f, 100.0f, 0.0f));
    group->addChild (Layout::boolParam (stereo, "Wow Mono/Stereo", false));
    group->addChild (Layout::plainFloat (width, "Wow Width", 0.0f, 100.0f, 100.0f));
    layout.add (std::move (group));
}

void WobbleProcessor::bindParameters (juce::AudioProcessorValueTreeState& apvts)
{
    using namespace WobbleProcessorIDs;
    Binding::fillList (apvts, parameterList,
                       { bypass, combinedLevels, flutterRate, flutterDepth, syncToHost, flutterInterval, wowRate,
                         wowDepth, wowInterval, flux, stereo, width, choices });
    styleParameter = Binding::typed<juce::AudioParameterChoice> (apvts, choices);
    wowIntervalParameter = Binding::typed<juce::AudioParameterChoice> (apvts, wowInterval);
    flutterIntervalParameter = Binding::typed<juce::AudioParameterChoice> (apvts, flutterInterval);

    for (const auto& id : { bypass, flutterRate, flutterDepth, syncToHost, flutterInterval, wowRate, wowDepth,
                            wowInterval, flux, stereo, width })
        parameterChanged (id, Binding::value (apvts, id));
}

void WobbleProcessor::registerListeners (juce::AudioProcessorValueTreeState& apvts)
{
    using namespace WobbleProcessorIDs;
    Binding::listen (apvts, *this,
                     { bypass, combinedLevels, flutterRate, flutterDepth, flutterInterval, syncToHost, wowRate,
                       wowDepth, wowInterval, flux, stereo, width, choices });
}
