#include "dsp/HybridReverb.h"

namespace ZUVaudio
{
HybridReverb::HybridReverb() = default;
HybridReverb::~HybridReverb() = default;
void HybridReverb::prepare (const juce::dsp::ProcessSpec&) {}
void HybridReverb::process (const juce::dsp::ProcessContextReplacing<float>&) {}
void HybridReverb::reset() {}
} // namespace ZUVaudio
