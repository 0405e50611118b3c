#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <cmath>

// Mid/side width on the first two channels: 1 leaves the signal alone, 0 folds it to mono,
// above 1 the side rises while the mid is lowered so the overall level stays similar.
namespace MidSideProcessor
{
template <typename Smoothed>
void process (juce::dsp::AudioBlock<float>& block, Smoothed& width)
{
    if (block.getNumChannels() < 2 || block.getNumSamples() == 0)
        return;

    auto* left = block.getChannelPointer (0);
    auto* right = block.getChannelPointer (1);
    const auto numSamples = block.getNumSamples();

    // A width at rest gives the same gains for every sample: worked out once, the loop is plain
    // arithmetic that vectorises.
    if (! width.isSmoothing())
    {
        const auto c = juce::jlimit (0.0f, 2.0f, width.getNextValue());
        const auto midGain = c > 1.0f ? 1.0f / std::pow (c, 1.3f) : 1.0f;
        for (size_t i = 0; i < numSamples; ++i)
        {
            const auto mid = 0.5f * (left[i] + right[i]) * midGain;
            const auto side = 0.5f * (left[i] - right[i]) * c;
            left[i] = mid + side;
            right[i] = mid - side;
        }
        return;
    }

    for (size_t i = 0; i < numSamples; ++i)
    {
        const auto c = juce::jlimit (0.0f, 2.0f, width.getNextValue());
        const auto midGain = c > 1.0f ? 1.0f / std::pow (c, 1.3f) : 1.0f;
        const auto mid = 0.5f * (left[i] + right[i]) * midGain;
        const auto side = 0.5f * (left[i] - right[i]) * c;
        left[i] = mid + side;
        right[i] = mid - side;
    }
}
} // namespace MidSideProcessor
