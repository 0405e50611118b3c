#include "ProductModule.h"

namespace ProductModule
{
const juce::String bypassParameterID = DistortionIDs::paramBypass;

void addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout)
{
    DistortionWithMultiband::addParameters (layout, DistortionWithMultiband::Steps::continuous);
}

void connect (Effect& effect, juce::AudioProcessorValueTreeState& apvts)
{
    effect.bindParameters (apvts);
    effect.registerListeners (apvts);
}

// The tape model saturates only while the host plays, as in the main plug-in.
void transport (Effect& effect, const HostTransport& host) noexcept
{
    for (auto& band : effect.bandDistortions)
        band.tape.active = host.playing;
}
} // namespace ProductModule
