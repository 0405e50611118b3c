/*
 * Turns the input into reverb in two stages: the convolver of the current type produces early
 * reflections, and these feed one algorithmic reverb shared by the types. The two results are
 * summed with the type's gains and replace the input. Other threads only state a wanted type and
 * decay through atomics; processChunk picks them up, fades the output out, swaps the type at
 * silence and fades back in. prepare must run first, as it sizes the buffers and applies the first
 * type, and process does nothing until then.
 */
#include "dsp/HybridReverb.h"

#include "core/ResourceTable.h"

namespace ZUVaudio
{
namespace
{
constexpr float wanderMs = 0.2f;
constexpr double fadeSeconds = 0.012;

// Limits the index, so a stray value can't read past the settings table or the convolvers.
HybridReverb::ReverbType toType (int index)
{
    return (HybridReverb::ReverbType) juce::jlimit (0, HybridReverb::numTypes - 1, index);
}

// The order matters: one type index selects the response here, the row in typeSettings and the
// convolver built from this entry.
std::array<HybridReverb::ImpulseResponseEntry, HybridReverb::numTypes> makeImpulseResponseTable()
{
    // A product without a response gets an empty entry, which the convolver leaves silent.
    const auto entry = [] (const char* name, const ResourceCatalogue::Recording& recording)
    {
        int size = 0;
        const auto* data = ResourceTable::findRecording (recording, size);
        return HybridReverb::ImpulseResponseEntry { name, data, (size_t) size };
    };
    using namespace ResourceCatalogue;
    return { { entry ("Spring", Spring_IR_Short_wav), entry ("Room", Room_IR_wav),
               entry ("Hall", hall_chamber_stereo_wav), entry ("Chamber", drum_chamber_tiled_bathroom_wav),
               entry ("Plate", Plate_IR_3sec_wav) } };
}
} // namespace

// One row per type, in the order of the impulse response table, from Spring to Plate.
const std::array<HybridReverb::TypeSettings, HybridReverb::numTypes> HybridReverb::typeSettings { {
    { 40.0f, 3.0f, 2.1f, 6.8f, 0.1f, 0.4f },
    { 20.0f, 1.2f, 0.5f, 1.5f, 0.1f, 0.4f },
    { 80.0f, 1.5f, 1.1f, 4.8f, 0.2f, 0.6f },
    { 60.0f, 1.9f, 1.0f, 3.7f, 0.1f, 0.4f },
    { 50.0f, 1.2f, 0.8f, 6.2f, 0.1f, 0.4f },
} };

// The reverb values set here are a starting state, and prepare replaces room size and decay with
// those of the chosen type. The feedback gain depends on both decay time and room size, so it is
// computed after the size is set.
HybridReverb::HybridReverb() : impulseResponses (makeImpulseResponseTable())
{
    algorithmicReverb.setRoomSizeMs (80.0f);
    algorithmicReverb.decayTime = 10.5f;
    algorithmicReverb.feedbackGain = AlgorithmicReverb::feedbackGainFor (10.5f, algorithmicReverb.roomSizeInForce.load());
    algorithmicReverb.wetAmount = 1.0f;

    // An entry without data gets a convolver too, which keeps the positions in step with the type
    // index.
    for (const auto& entry : impulseResponses)
    {
        auto convolver = std::make_unique<WDLConvolver>();
        convolver->load (entry.data, entry.size);
        convolvers.push_back (std::move (convolver));
    }
}

HybridReverb::~HybridReverb() = default;

bool HybridReverb::loadResponse (int type, const void* data, size_t numBytes)
{
    // An index out of range is refused here, not limited as in toType, so a response can't land in
    // another type's convolver.
    if (type < 0 || type >= (int) convolvers.size())
        return false;
    return convolvers[(size_t) type]->load (data, numBytes);
}

// Maps a control of 0 to 100 linearly onto the type's decay range: 50 with a range of 1 to 3 s
// gives 2 s. The result stays within 0.1 to 20 s whatever the control holds.
float HybridReverb::decayTimeFor (float control, float decayMin, float decayMax)
{
    return juce::jlimit (0.1f, 20.0f, decayMin + (decayMax - decayMin) * control / 100.0f);
}

double HybridReverb::tailSeconds() const noexcept
{
    // The type being faded to is the one whose tail will ring; the old one is cleared.
    const auto type = (size_t) toType (targetType.load (std::memory_order_relaxed));
    const auto& settings = typeSettings[type];
    // Computed from the type's own range, since decayMinimum and decayMaximum still belong to the
    // old type until the fade-out ends.
    const auto decaySeconds = (double) decayTimeFor (decayControl.load (std::memory_order_relaxed), settings.decayMin,
                                                     settings.decayMax);
    const auto early = type < convolvers.size() ? convolvers[type]->responseSeconds() : 0.0;
    // One and a half room lengths are added for the loop, so 80 ms adds 0.12 s.
    const auto loopSeconds = settings.roomSizeMs * 1.5 * 0.001;
    // The decay time is taken as the time for a 60 dB fall and scaled to the wanted range: 90 dB
    // would turn 2 s into 3 s.
    return early + loopSeconds + decaySeconds * tailRangeDb / 60.0;
}

// Uses the decay range and room size in force, so both must be set before the call. Remembering
// the control lets processChunk skip this work until the control moves.
void HybridReverb::applyDecay (float control)
{
    const auto seconds = decayTimeFor (control, decayMinimum.load(), decayMaximum.load());
    algorithmicReverb.decayTime = seconds;
    algorithmicReverb.feedbackGain = AlgorithmicReverb::feedbackGainFor (seconds, algorithmicReverb.roomSizeInForce.load());
    appliedDecayControl = control;
}

// Swaps settings and clears the reverb state at once, which would click in running sound. It is
// therefore called from prepare or when a fade-out has reached zero.
void HybridReverb::applyReverbTypeImmediately (ReverbType type)
{
    type = toType ((int) type);
    currentType = type;

    const auto& settings = typeSettings[(size_t) type];
    // Room size and decay range go in before applyDecay, which derives the feedback gain from
    // them.
    algorithmicReverb.setRoomSizeMs (settings.roomSizeMs);
    algorithmicReverb.setSpinHz (settings.spinHz);
    algorithmicReverb.setWanderMs (wanderMs);
    decayMinimum.exchange (settings.decayMin);
    decayMaximum.exchange (settings.decayMax);
    applyDecay (decayControl.load());
    convolutionGain = settings.convolutionGain;
    algorithmicGain = settings.algorithmicGain;

    for (auto& convolver : convolvers)
        convolver->clearInput = true;

    // The new type's convolver still holds the input it heard when it was last in use; without
    // clearing it, that old input would ring out again as reflections of a sound long gone.
    if ((size_t) type < convolvers.size())
        convolvers[(size_t) type]->reset();

    // The late reverb is shared between types, so its old tail would otherwise ring on with the
    // new type's settings.
    algorithmicReverb.reset();

    if (! convolutionBuffer.hasBeenCleared())
        convolutionBuffer.clear();
    if (! lateBuffer.hasBeenCleared())
        lateBuffer.clear();
}

void HybridReverb::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate > 0.0 ? spec.sampleRate : 44100.0;
    channels = juce::jmax ((juce::uint32) 1, spec.numChannels);
    maximumBlockSize = juce::jmax ((juce::uint32) 1, spec.maximumBlockSize);

    for (auto& convolver : convolvers)
        convolver->prepare (sampleRate, (int) channels, (int) maximumBlockSize);

    // The late reverb runs in stereo whatever the channel count, which is why lateBuffer has at
    // least two channels.
    algorithmicReverb.prepare ({ sampleRate, maximumBlockSize, 2 });

    if (convolutionBuffer.getNumChannels() != (int) channels || convolutionBuffer.getNumSamples() != (int) maximumBlockSize)
        convolutionBuffer.setSize ((int) channels, (int) maximumBlockSize);
    const auto lateChannels = juce::jmax (2, (int) channels);
    if (lateBuffer.getNumChannels() != lateChannels || lateBuffer.getNumSamples() != (int) maximumBlockSize)
        lateBuffer.setSize (lateChannels, (int) maximumBlockSize);
    convolutionBuffer.clear();
    lateBuffer.clear();

    // The gain change per sample for a 12 ms fade: at 48 kHz about 1/576. At least one sample is
    // used, so the division is never by zero.
    fadeStep = 1.0f / (float) juce::jmax ((int) (sampleRate * fadeSeconds), 1);
    fadeState = idle;
    fadeGain = 1.0f;

    // Takes over the wanted type without a fade. It comes after the convolvers and late reverb are
    // prepared, because it resets them.
    applyReverbTypeImmediately (toType (targetType.load()));
    prepared = true;
}

// Silences what is still ringing but keeps the type, its settings and any fade under way.
void HybridReverb::reset()
{
    for (auto& convolver : convolvers)
        convolver->reset();
    algorithmicReverb.reset();
    if (! convolutionBuffer.hasBeenCleared())
        convolutionBuffer.clear();
    if (! lateBuffer.hasBeenCleared())
        lateBuffer.clear();
}

void HybridReverb::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    const auto& block = context.getOutputBlock();
    const auto numSamples = block.getNumSamples();
    if (! prepared || block.getNumChannels() < 1 || numSamples < 1)
        return;

    // Decaying tails sink into denormal numbers, which can slow the processor badly.
    juce::ScopedNoDenormals noDenormals;

    // Larger blocks than announced are taken in announced-size pieces.
    for (size_t start = 0; start < numSamples; start += maximumBlockSize)
        processChunk (block.getSubBlock (start, juce::jmin ((size_t) maximumBlockSize, numSamples - start)));
}

void HybridReverb::processChunk (const juce::dsp::AudioBlock<float>& block)
{
    const auto numChannels = (int) block.getNumChannels();
    const auto n = (int) block.getNumSamples();

    const auto control = decayControl.load (std::memory_order_relaxed);
    if (control != appliedDecayControl)
        applyDecay (control);

    // A change during the fade-in turns back from the gain reached, so the level doesn't jump. A
    // change during the fade-out needs nothing more, because the target is read again at its end.
    if (toType (targetType.load (std::memory_order_relaxed)) != currentType && fadeState != fadingOut)
        fadeState = fadingOut;

    // Limited to the prepared channels; any output channel beyond them reuses the last convolved
    // one below.
    const auto convolutionChannels = juce::jmin (numChannels, convolutionBuffer.getNumChannels());
    for (int ch = 0; ch < convolutionChannels; ++ch)
        convolutionBuffer.copyFrom (ch, 0, block.getChannelPointer ((size_t) ch), n);

    auto* const* convolution = convolutionBuffer.getArrayOfWritePointers();
    convolvers[(size_t) currentType]->process (convolution, convolutionChannels, n);

    // The late reverb works in place, so it gets a copy and the early part stays intact for the
    // sum. With a single channel, channel 0 feeds both sides.
    lateBuffer.copyFrom (0, 0, convolutionBuffer, 0, 0, n);
    lateBuffer.copyFrom (1, 0, convolutionBuffer, juce::jmin (1, convolutionChannels - 1), 0, n);
    juce::dsp::AudioBlock<float> lateBlock (lateBuffer.getArrayOfWritePointers(), 2, (size_t) n);
    algorithmicReverb.process (juce::dsp::ProcessContextReplacing<float> (lateBlock));

    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto* out = block.getChannelPointer ((size_t) ch);
        const auto* early = convolution[juce::jmin (ch, convolutionChannels - 1)];
        const auto* late = lateBuffer.getReadPointer (juce::jmin (ch, 1));
        for (int i = 0; i < n; ++i)
            out[i] = convolutionGain * early[i] + algorithmicGain * late[i];
    }

    // The gain steps once per sample after all channels are scaled, which keeps them level with
    // each other. If it reaches zero inside a piece, the rest of that piece is silent and the swap
    // follows at its end.
    if (fadeState == fadingOut)
    {
        for (int i = 0; i < n; ++i)
        {
            for (int ch = 0; ch < numChannels; ++ch)
                block.getChannelPointer ((size_t) ch)[i] *= fadeGain;
            fadeGain = juce::jmax (fadeGain - fadeStep, 0.0f);
        }
        if (fadeGain <= 0.0f)
        {
            // Reads the target afresh, so of several changes made during the fade only the latest
            // takes effect.
            applyReverbTypeImmediately (toType (targetType.load (std::memory_order_relaxed)));
            fadeState = fadingIn;
        }
    }
    else if (fadeState == fadingIn)
    {
        // Starts from the zero gain the fade-out left, one piece after the swap. Once the gain is
        // back at 1, idle skips the scaling.
        for (int i = 0; i < n; ++i)
        {
            for (int ch = 0; ch < numChannels; ++ch)
                block.getChannelPointer ((size_t) ch)[i] *= fadeGain;
            fadeGain = juce::jmin (fadeGain + fadeStep, 1.0f);
        }
        if (fadeGain >= 1.0f)
            fadeState = idle;
    }
}
} // namespace ZUVaudio
