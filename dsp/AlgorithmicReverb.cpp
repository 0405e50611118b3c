#include "dsp/AlgorithmicReverb.h"

#include <cmath>

namespace ZUVaudio
{
namespace
{
constexpr std::uint32_t stageSeed = 24301;
constexpr float stageShares[4] { 0.5f, 0.25f, 0.125f, 0.0625f };
constexpr float stageMaximumDelaysMs[4] { 125.0f, 62.5f, 31.25f, 15.625f };

// Line k is 2^(k/8) times the room size, so no two lines share a common period.
constexpr double lineFactors[AlgorithmicReverb::numChannels] { 1.0, 1.0905077326652577, 1.189207115002721,
                                                               1.2968395546510096, 1.4142135623730951,
                                                               1.5422108254079407, 1.681792830507429,
                                                               1.8340080864093424 };

constexpr float rateFactors[AlgorithmicReverb::numChannels] { 0.95f, 1.41f * 0.95f, 1.05f, 1.41f * 1.05f,
                                                              0.98f, 1.41f * 0.98f, 1.03f, 1.41f * 1.03f };

constexpr double halfPi = juce::MathConstants<double>::halfPi;
constexpr double startPhases[AlgorithmicReverb::numChannels] { 0.0, halfPi, 0.4, 0.4 + halfPi,
                                                               0.2, 0.2 + halfPi, 0.6, 0.6 + halfPi };

const float signMagnitude = 1.0f / std::sqrt (8.0f);

// Walsh-Hadamard transform of eight values in natural order: output k sums input n with the sign
// (-1)^popcount(k & n).
inline void hadamard8 (float* v) noexcept
{
    for (int span = 1; span < 8; span <<= 1)
        for (int i = 0; i < 8; i += span << 1)
            for (int j = i; j < i + span; ++j)
            {
                const auto a = v[j], b = v[j + span];
                v[j] = a + b;
                v[j + span] = a - b;
            }
}
} // namespace

//==============================================================================
void AlgorithmicReverb::DelayLine::allocate (int minimumSize)
{
    const auto size = juce::nextPowerOfTwo (juce::jmax (2, minimumSize));
    buffer.assign ((size_t) size, 0.0f);
    mask = size - 1;
    writePosition = 0;
}

void AlgorithmicReverb::DelayLine::clear() noexcept
{
    std::fill (buffer.begin(), buffer.end(), 0.0f);
    writePosition = 0;
}

//==============================================================================
void AlgorithmicReverb::DiffusionStage::prepare (double fs, float maximumDelayMs)
{
    const auto longest = (int) std::ceil ((double) maximumDelayMs * 0.001 * fs) + 1;
    for (auto& line : lines)
        line.allocate (longest + 1); // strictly longer than the longest delay

    std::mt19937 generator (stageSeed);
    configure (fs, generator);
}

void AlgorithmicReverb::DiffusionStage::configure (double fs, std::mt19937& generator)
{
    const auto span = (double) delayTimeMs * 0.001 * fs;
    for (int i = 0; i < numChannels; ++i)
    {
        const auto low = (double) generator();
        const auto high = (double) generator();
        const auto u = (low + high * 4294967296.0) * 5.421010862427522e-20; // 2^-64

        auto delay = (int) ((double) i * span / 8.0 + u * span / 8.0);
        if (delay < 2)
            delay = 1;
        delays[(size_t) i] = juce::jmin (delay, lines[(size_t) i].mask);

        signs[(size_t) i] = (generator() & 1u) != 0 ? -signMagnitude : signMagnitude;
    }
}

void AlgorithmicReverb::DiffusionStage::clear() noexcept
{
    for (auto& line : lines)
        line.clear();
}

void AlgorithmicReverb::DiffusionStage::processBlock (float* const* channelData, int numSamples) noexcept
{
    for (int k = 0; k < numChannels; ++k)
    {
        auto& line = lines[(size_t) k];
        if (line.buffer.empty())
            return;
        auto* data = channelData[k];
        auto* memory = line.buffer.data();
        const auto mask = line.mask;
        const auto delay = delays[(size_t) k];
        auto w = line.writePosition;
        for (int i = 0; i < numSamples; ++i)
        {
            memory[w] = data[i];
            w = (w + 1) & mask;
            data[i] = memory[(w - delay) & mask];
        }
        line.writePosition = w;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        float v[numChannels];
        for (int k = 0; k < numChannels; ++k)
            v[k] = channelData[k][i];
        hadamard8 (v);
        for (int k = 0; k < numChannels; ++k)
            channelData[k][i] = v[k] * signs[(size_t) k];
    }
}

//==============================================================================
AlgorithmicReverb::AlgorithmicReverb()
{
    for (size_t s = 0; s < stages.size(); ++s)
        stages[s].delayTimeMs = roomSizeMs * stageShares[s];
}

AlgorithmicReverb::~AlgorithmicReverb() = default;

float AlgorithmicReverb::feedbackGainFor (float decaySeconds, float roomSizeMs)
{
    const auto loops = juce::jmax (1.0f, decaySeconds / (roomSizeMs * 1.5f * 0.001f));
    return std::pow (10.0f, (-60.0f / loops) * 0.05f);
}

void AlgorithmicReverb::computeLineLengths()
{
    const auto base = (double) roomSizeInForce.load() * 0.001 * sampleRate;
    for (int k = 0; k < numChannels; ++k)
        lineLengths[(size_t) k] = juce::jmax (2, (int) (base * lineFactors[k]));
}

void AlgorithmicReverb::computeModulationDepth()
{
    const auto shortest = *std::min_element (lineLengths.begin(), lineLengths.end());
    const auto wanted = juce::jlimit (0.0f, 50.0f, wanderMs) * 0.001f * (float) sampleRate;
    modulationDepth = juce::jmax (0.0f, juce::jmin ((float) (shortest - 2), wanted));
}

void AlgorithmicReverb::computePhaseSteps()
{
    for (int k = 0; k < numChannels; ++k)
    {
        const auto rate = juce::jmax (0.0f, spinHz * rateFactors[k]);
        const auto delta = juce::MathConstants<float>::twoPi * rate / (float) sampleRate;
        modulators[(size_t) k].stepSine = std::sin (delta);
        modulators[(size_t) k].stepCosine = std::cos (delta);
    }
}

void AlgorithmicReverb::resetModulatorPhases()
{
    for (int k = 0; k < numChannels; ++k)
    {
        modulators[(size_t) k].sine = (float) std::sin (startPhases[k]);
        modulators[(size_t) k].cosine = (float) std::cos (startPhases[k]);
    }
}

void AlgorithmicReverb::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate > 0.0 ? spec.sampleRate : 44100.0;
    channels = (int) juce::jmin (spec.numChannels, (juce::uint32) 2);

    for (size_t s = 0; s < stages.size(); ++s)
    {
        stages[s].delayTimeMs = roomSizeMs * stageShares[s];
        stages[s].prepare (sampleRate, stageMaximumDelaysMs[s]);
    }

    roomSizeInForce = roomSizeMs;
    const auto lineSize = (int) std::ceil (0.45850201416015623 * sampleRate) + (int) std::ceil (0.05 * sampleRate) + 4;
    for (auto& line : lines)
        line.allocate (lineSize + 1);

    computeLineLengths();
    resetModulatorPhases();

    const auto blockSize = ((int) juce::jmax ((juce::uint32) 1, spec.maximumBlockSize) + 3) & ~3;
    scratch.setSize (numChannels, blockSize);
    scratch.clear();

    computePhaseSteps();
    computeModulationDepth();
    feedbackGain = feedbackGainFor (decayTime.load(), roomSizeInForce.load());

    reset();
    prepared = true;
}

void AlgorithmicReverb::reset()
{
    for (auto& stage : stages)
        stage.clear();
    for (auto& line : lines)
        line.clear();
    resetModulatorPhases();
}

void AlgorithmicReverb::setRoomSizeMs (float newRoomSizeMs)
{
    const auto x = juce::jlimit (5.0f, 250.0f, newRoomSizeMs);
    if (std::abs (x - roomSizeMs) < 0.01f)
        return;

    roomSizeMs = x;
    for (size_t s = 0; s < stages.size(); ++s)
        stages[s].delayTimeMs = x * stageShares[s];

    if (prepared)
    {
        std::mt19937 generator (stageSeed);
        for (auto& stage : stages)
            stage.configure (sampleRate, generator);
        roomSizeInForce = x;
        computeLineLengths();
        computeModulationDepth();
    }
    else
    {
        roomSizeInForce = x;
    }

    feedbackGain = feedbackGainFor (decayTime.load(), roomSizeInForce.load());
}

void AlgorithmicReverb::setSpinHz (float newSpinHz)
{
    spinHz = juce::jlimit (0.0f, 10.0f, newSpinHz);
    if (prepared)
        computePhaseSteps();
}

void AlgorithmicReverb::setWanderMs (float newWanderMs)
{
    wanderMs = newWanderMs;
    if (prepared)
        computeModulationDepth();
}

void AlgorithmicReverb::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& block = context.getOutputBlock();
    const auto numSamples = (int) block.getNumSamples();
    const auto blockChannels = (int) block.getNumChannels();
    if (! prepared || blockChannels < 1 || context.isBypassed || numSamples > scratch.getNumSamples() || numSamples < 1)
        return;

    juce::ScopedNoDenormals noDenormals;

    auto* left = block.getChannelPointer (0);
    auto* right = blockChannels > 1 ? block.getChannelPointer (1) : left;
    const bool stereoOut = blockChannels > 1;

    auto* const* diffused = scratch.getArrayOfWritePointers();
    for (int i = 0; i < numSamples; ++i)
    {
        diffused[0][i] = 0.5f * left[i];
        diffused[1][i] = 0.5f * right[i];
    }
    for (int k = 2; k < numChannels; ++k)
        std::copy (diffused[k & 1], diffused[k & 1] + numSamples, diffused[k]);

    for (auto& stage : stages)
        stage.processBlock (diffused, numSamples);

    const auto gain = feedbackGain.load (std::memory_order_relaxed);
    const auto wet = wetAmount;
    const auto dry = 1.0f - wet;
    const auto depth = modulationDepth;

    float* memory[numChannels];
    int writePositions[numChannels];
    int masks[numChannels];
    for (int k = 0; k < numChannels; ++k)
    {
        memory[k] = lines[(size_t) k].buffer.data();
        writePositions[k] = lines[(size_t) k].writePosition;
        masks[k] = lines[(size_t) k].mask;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        float out[numChannels];

        if (depth > 0.0f)
        {
            for (int k = 0; k < numChannels; ++k)
            {
                auto& mod = modulators[(size_t) k];
                const auto s = mod.sine;
                auto nextSine = s * mod.stepCosine + mod.cosine * mod.stepSine;
                auto nextCosine = mod.cosine * mod.stepCosine - s * mod.stepSine;
                const auto correction = 1.5f - 0.5f * (nextSine * nextSine + nextCosine * nextCosine);
                mod.sine = nextSine * correction;
                mod.cosine = nextCosine * correction;

                const auto delay = juce::jmax ((float) lineLengths[(size_t) k] + s * depth, 1.0f);
                const auto whole = (int) delay;
                const auto fraction = delay - (float) whole;
                const auto w = writePositions[k];
                const auto a = memory[k][(w - whole) & masks[k]];
                const auto b = memory[k][(w - whole - 1) & masks[k]];
                out[k] = a + (b - a) * fraction;
            }
        }
        else
        {
            for (int k = 0; k < numChannels; ++k)
                out[k] = memory[k][(writePositions[k] - lineLengths[(size_t) k]) & masks[k]];
        }

        float sum = 0.0f;
        for (int k = 0; k < numChannels; ++k)
            sum += out[k];
        const auto mean = 0.25f * sum;

        for (int k = 0; k < numChannels; ++k)
        {
            const auto w = writePositions[k];
            memory[k][w] = (out[k] - mean) * gain + diffused[k][i];
            writePositions[k] = (w + 1) & masks[k];
        }

        left[i] = left[i] * dry + 0.25f * wet * (out[0] + out[2] + out[4] + out[6]);
        if (stereoOut)
            right[i] = right[i] * dry + 0.25f * wet * (out[1] + out[3] + out[5] + out[7]);
    }

    for (int k = 0; k < numChannels; ++k)
        lines[(size_t) k].writePosition = writePositions[k];
}
} // namespace ZUVaudio
