#pragma once

#include "core/Fifo.h"

#include <juce_dsp/juce_dsp.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace DSP_Options
{
enum Option : std::int32_t
{
    Modulation = 0,
    Saturation = 1,
    Resampling = 2,
    HalfTime = 3,
    Reverb = 4,
    Noise = 5,
    ExtraEffects = 6,
    NoSelection = 7
};

// A crafted saved state or preset must not be able to make one module run thousands of times
// per block, nor make the audio thread grow its lists: orders are cut to this length.
inline constexpr size_t maxOrderLength = 16;

struct ProcessState
{
    juce::dsp::ProcessorBase* processor = nullptr;
    bool isBypassed = false;
};

inline juce::String getTabName (Option option)
{
    switch (option)
    {
        case Modulation:   return "WobbleProcessor";
        case Saturation:   return "DistortionProcessor";
        case Resampling:   return "ResamplingProcessor";
        case HalfTime:     return "HalfTimeProcessor";
        case Reverb:       return "ReverbProcessor";
        case Noise:        return "NoiseProcessor";
        case ExtraEffects: return "EXTRA_FX";
        case NoSelection:
        default:           return "NO SELECTION";
    }
}
} // namespace DSP_Options

using DSPOrder = std::vector<DSP_Options::Option>;
using OrderFifo = Fifo<DSPOrder, 30>;

namespace DSP_Options
{
// The orders the processor takes from a saved state or a preset file: one to maxOrderLength
// entries, each a module, the extra tab or no selection. Anything else comes from a damaged or
// crafted file and leaves the running order as it is.
bool isAcceptableOrder (const DSPOrder& order);

// The order a stored "dspOrder" value stands for, if the processor takes it. Only binary data
// holds an order: text (a hand-edited preset, say) holds none and leaves the running order, as
// it would otherwise read as an order that selects no module at all.
std::optional<DSPOrder> acceptedOrder (const juce::var& stored);
} // namespace DSP_Options

// Holds one module by value so the slot list can run any module through one interface.
template <typename T>
struct DSP_Choice : juce::dsp::ProcessorBase
{
    template <typename... Args>
    explicit DSP_Choice (Args&&... args) : dsp (std::forward<Args> (args)...) {}

    ~DSP_Choice() override = default;

    void prepare (const juce::dsp::ProcessSpec& spec) override { dsp.prepare (spec); }

    void process (const juce::dsp::ProcessContextReplacing<float>& context) override
    {
        // The three-band distortion in a slot runs its band split directly; its own switch bypasses it.
        if constexpr (requires { dsp.processMultibandFilters (context); })
        {
            if (! dsp.bypassed)
                dsp.processMultibandFilters (context);
        }
        else
        {
            dsp.process (context);
        }
    }

    void reset() override
    {
        // Only the reverb's tail is worth clearing when the host resets the chain.
        if constexpr (requires { dsp.hybridReverb.reset(); })
            dsp.hybridReverb.reset();
    }

    T dsp;
};

namespace juce
{
template <>
struct VariantConverter<DSPOrder>
{
    static DSPOrder fromVar (const var& v);
    static var toVar (const DSPOrder& order);
};
} // namespace juce
