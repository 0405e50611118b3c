#pragma once

#include <juce_dsp/juce_dsp.h>

// The blend of juce::dsp::DryWetMixer for stages whose wet path adds no latency, without the
// mixer's sample-by-sample dry delay line: each sample becomes wet share x wet + dry share x dry,
// the two products rounded before their sum as the mixer's separate passes round them. While a
// share glides, both glides step once per sample.
namespace DryWetBlend
{
using Volume = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

// `dry` holds the dry signal of the block's first sample at `dryOffset`.
inline void mix (Volume& wetVolume, Volume& dryVolume, const juce::dsp::AudioBlock<float>& block,
                 const juce::AudioBuffer<float>& dry, int dryOffset = 0) noexcept
{
    const auto channels = block.getNumChannels();
    const auto n = block.getNumSamples();

    // Settled shares are the same on every sample: taken once, the blend runs on vectors.
    if (! wetVolume.isSmoothing() && ! dryVolume.isSmoothing())
    {
        const auto wetShare = wetVolume.getTargetValue(), dryShare = dryVolume.getTargetValue();
        for (size_t ch = 0; ch < channels; ++ch)
        {
            auto* out = block.getChannelPointer (ch);
            const auto* in = dry.getReadPointer ((int) ch, dryOffset);
            for (size_t i = 0; i < n; ++i)
                out[i] = out[i] * wetShare + in[i] * dryShare;
        }
        return;
    }

    for (size_t i = 0; i < n; ++i)
    {
        const auto wetShare = wetVolume.getNextValue(), dryShare = dryVolume.getNextValue();
        for (size_t ch = 0; ch < channels; ++ch)
        {
            auto& out = block.getChannelPointer (ch)[i];
            out = out * wetShare + dry.getReadPointer ((int) ch, dryOffset)[i] * dryShare;
        }
    }
}
} // namespace DryWetBlend
