#pragma once

#include <juce_dsp/juce_dsp.h>

namespace ZUVaudio
{
// Shell: the algorithmic-plus-convolution stage; it comes later.
class HybridReverb
{
public:
    HybridReverb();
    ~HybridReverb();

    void prepare (const juce::dsp::ProcessSpec& spec);
    void process (const juce::dsp::ProcessContextReplacing<float>& context);
    void reset();

    std::atomic<int> reverbType { 0 };
};
} // namespace ZUVaudio
