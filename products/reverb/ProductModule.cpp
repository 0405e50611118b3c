#include "ProductModule.h"

namespace ProductModule
{
const juce::String bypassParameterID = ReverbIDs::bypass;

// Unlike the main plug-in's reverb slot, the module's one effect starts switched on.
void addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout)
{
    Effect::addReverbParameters (layout, false);
}

void connect (Effect& effect, juce::AudioProcessorValueTreeState& apvts)
{
    effect.bindParameters (apvts);
    effect.registerListeners (apvts);
}
} // namespace ProductModule
