#pragma once

#include "dsp/AlgorithmicReverb.h"
#include "dsp/WDLConvolver.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace ZUVaudio
{
// The wet signal of the reverb: the block convolved with the early part of a recorded space, fed
// into the algorithmic tail, and a weighted sum of the two. A change of type fades out, switches
// and fades in on the audio thread.
class HybridReverb : public juce::dsp::ProcessorBase
{
public:
    enum ReverbType
    {
        Spring = 0,
        Room = 1,
        Hall = 2,
        Chamber = 3,
        Plate = 4
    };
    static constexpr int numTypes = 5;

    struct ImpulseResponseEntry
    {
        const char* name;
        const void* data;
        size_t size;
    };

    struct TypeSettings
    {
        float roomSizeMs, spinHz, decayMin, decayMax, convolutionGain, algorithmicGain;
    };
    static const std::array<TypeSettings, numTypes> typeSettings;

    enum FadeState
    {
        idle = 0,
        fadingOut = 1,
        fadingIn = 2
    };

    HybridReverb();
    ~HybridReverb() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    void applyReverbTypeImmediately (ReverbType type);

    // Replaces one type's response with a WAV file held in memory. Allocates: message thread,
    // before audio runs or while it is stopped; the next prepare converts it for the host's rate.
    bool loadResponse (int type, const void* data, size_t numBytes);

    // Decay time of a type for a decay control of 0 to 100.
    static float decayTimeFor (float control, float decayMin, float decayMax);

    // How long the wet signal can still sound once the input falls silent, with the type and
    // decay now set: the recorded space, one pass round the late network, then the late tail
    // until it has fallen by `tailRangeDb`. Any thread.
    double tailSeconds() const noexcept;
    // Below a full-scale input's 16-bit floor, so that a host that cuts here cuts nothing heard.
    static constexpr double tailRangeDb = 90.0;

    std::atomic<float> decayMinimum { 1.0f }, decayMaximum { 8.0f };
    std::vector<std::unique_ptr<WDLConvolver>> convolvers;
    AlgorithmicReverb algorithmicReverb;
    ReverbType currentType = Room;
    // Written by the reverb's listener on any thread; the audio thread acts on it.
    std::atomic<int> targetType { Room };
    int fadeState = idle;
    float fadeGain = 1.0f;
    float fadeStep = 1.0f;
    juce::AudioBuffer<float> convolutionBuffer;
    juce::AudioBuffer<float> lateBuffer;
    std::array<ImpulseResponseEntry, numTypes> impulseResponses;
    float convolutionGain = 0.1778f, algorithmicGain = 0.1778f;
    juce::uint32 channels = 2, maximumBlockSize = 512;
    double sampleRate = 44100.0;
    // Written by the reverb's listener on any thread (decay times master level, 0 to 100); the
    // audio thread turns it into the tail's decay time and feedback gain at the next block.
    std::atomic<float> decayControl { 2.5f };

private:
    void applyDecay (float control);
    void processChunk (const juce::dsp::AudioBlock<float>& block);

    float appliedDecayControl = -1.0f;
    bool prepared = false;
};
} // namespace ZUVaudio
