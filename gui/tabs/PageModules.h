#pragma once

#include "core/PluginProcessor.h"
#include "dsp/HalfTimeProcessor.h"
#include "dsp/ResamplingProcessor.h"
#include "dsp/Reverb.h"

#include <type_traits>

// The effect a page displays live values of (decay range, display rings, transport flags): the
// main plug-in's module slot, or a module product's only effect. Null when this product does
// not carry that effect; pages then show their controls without the live display.
namespace PageModules
{
template <typename Effect>
Effect* find (ZUVBasePluginAudioProcessor& processor) noexcept
{
#if QUILLMOOR_MAIN_PLUGIN
    if constexpr (std::is_same_v<Effect, ZUVaudio::Reverb>)
        return &processor.reverbChoice.dsp;
    else if constexpr (std::is_same_v<Effect, HalfTimeProcessor>)
        return &processor.halfTimeChoice.dsp;
    else if constexpr (std::is_same_v<Effect, ResamplingProcessor>)
        return &processor.resamplingChoice.dsp;
    else
        return nullptr;
#else
    if constexpr (std::is_same_v<Effect, ProductModule::Effect>)
        return &processor.effect;
    else
        return nullptr;
#endif
}
} // namespace PageModules
