#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <initializer_list>

// The lookups made once at construction, when modules take their parameter references and
// listener registrations. A missing ID is a build mistake, so it asserts in debug builds and is
// recorded, so tests can prove that every ID a module asks for exists.
namespace Binding
{
juce::RangedAudioParameter* parameter (juce::AudioProcessorValueTreeState& apvts, const juce::String& id);

template <typename ParameterType>
ParameterType* typed (juce::AudioProcessorValueTreeState& apvts, const juce::String& id)
{
    auto* typedParameter = dynamic_cast<ParameterType*> (parameter (apvts, id));
    jassert (typedParameter != nullptr);
    return typedParameter;
}

// The parameter's current value in its own units (0 when the ID is missing).
float value (juce::AudioProcessorValueTreeState& apvts, const juce::String& id);

// The master level: the main plug-in's "mainLevel", or 1 in a product that has none (its
// stages then work at full level, and no listener waits for a parameter that never comes).
float masterLevel (juce::AudioProcessorValueTreeState& apvts);
bool hasMasterLevel (juce::AudioProcessorValueTreeState& apvts);

void fillList (juce::AudioProcessorValueTreeState& apvts,
               juce::Array<juce::RangedAudioParameter*>& list,
               std::initializer_list<juce::String> ids);

void listen (juce::AudioProcessorValueTreeState& apvts,
             juce::AudioProcessorValueTreeState::Listener& listener,
             std::initializer_list<juce::String> ids);

// IDs asked for that the tree did not hold, since the process started (for tests).
juce::StringArray missingIds();

// While one lives on a thread, every listener registration made there is recorded in order, so
// tests can compare the wiring of a whole processor with what it should be.
struct Recorder
{
    Recorder();
    ~Recorder();
    std::vector<std::pair<const juce::AudioProcessorValueTreeState::Listener*, juce::String>> registrations;
};
} // namespace Binding

// Builders for the parameter layout, so every group declares its parameters the same way.
namespace Layout
{
juce::NormalisableRange<float> frequencyRange();

std::unique_ptr<juce::AudioParameterFloat> floatParam (const juce::String& id, const juce::String& name,
                                                        juce::NormalisableRange<float> range, float defaultValue,
                                                        const juce::String& label = {});
std::unique_ptr<juce::AudioParameterFloat> plainFloat (const juce::String& id, const juce::String& name,
                                                        float start, float end, float defaultValue);
std::unique_ptr<juce::AudioParameterBool> boolParam (const juce::String& id, const juce::String& name, bool defaultValue);
std::unique_ptr<juce::AudioParameterChoice> choiceParam (const juce::String& id, const juce::String& name,
                                                          const juce::StringArray& items, int defaultIndex);
} // namespace Layout
