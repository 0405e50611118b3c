/*
 * Filters up to two channels through a low cut, a peak, a high cut and a high shelf, whose
 * frequencies and gains glide and are scaled by one amount. Settings stored by parameterChanged
 * and the setters become glide targets in process, which then either filters the whole block with
 * the coefficients at hand or redesigns them in short sub-blocks while something moves. The two
 * chains only hold coefficients and bypass flags here; filterChannels lists the running sections
 * and does the filtering, with the memory kept in sectionStates. prepare must come before the
 * first block, as it sets the sample rate, the channel count and the glides.
 */
#include "dsp/EQ.h"

#include "core/ParameterBinding.h"
#include "core/ParameterIDs.h"
#include "dsp/SampleGuard.h"
#include "dsp/simd/Lanes.h"

#include <algorithm>

namespace
{
using Section = EQ::Section;
constexpr double pi = juce::MathConstants<double>::pi;

// Designs run in double precision: at 192 kHz a 20 Hz section's poles sit within 1e-3 of the
// unit circle, where single-precision design error becomes audible as a shifted corner.
Section normalised (double b0, double b1, double b2, double a0, double a1, double a2)
{
    // Dividing by a0 lets the stored section leave it out. The order b0, b1, b2, a1, a2 is the one
    // runFixed reads by index, so the two must change together.
    const auto inverse = 1.0 / a0;
    return { (float) (b0 * inverse), (float) (b1 * inverse), (float) (b2 * inverse), (float) (a1 * inverse),
             (float) (a2 * inverse) };
}

// Second-order high pass by the bilinear transform: the gain is 0 at DC and 1 at Nyquist. The
// frequency must lie above 0 and below Nyquist, where the tangent runs off to infinity;
// limitCutFrequency sees to that before the call.
Section highPass (double sampleRate, double frequency, double q)
{
    const auto n = std::tan (pi * frequency / sampleRate);
    const auto c1 = 1.0 / (1.0 + n / q + n * n);
    return normalised (c1, -2.0 * c1, c1, 1.0, 2.0 * c1 * (n * n - 1.0), c1 * (1.0 - n / q + n * n));
}

// The mirror image of highPass: n is the reciprocal of the tangent, and the numerator's middle
// term is positive, which puts the zeros at Nyquist and leaves a gain of 1 at DC.
Section lowPass (double sampleRate, double frequency, double q)
{
    const auto n = 1.0 / std::tan (pi * frequency / sampleRate);
    const auto c1 = 1.0 / (1.0 + n / q + n * n);
    return normalised (c1, 2.0 * c1, c1, 1.0, 2.0 * c1 * (1.0 - n * n), c1 * (1.0 - n / q + n * n));
}

Section peakSection (double sampleRate, double frequency, double q, double gainFactor)
{
    // The root splits the gain between numerator and denominator, so the centre reaches a * a =
    // gainFactor and a cut mirrors the boost of the same size. A factor of 1 makes both halves
    // equal, which is the identity. The factor must be above 0 because alpha is divided by a.
    const auto a = std::sqrt (gainFactor);
    const auto omega = 2.0 * pi * frequency / sampleRate;
    const auto alpha = std::sin (omega) / (2.0 * q);
    const auto c2 = -2.0 * std::cos (omega);
    return normalised (1.0 + alpha * a, c2, 1.0 - alpha * a, 1.0 + alpha / a, c2, 1.0 - alpha / a);
}

Section highShelfSection (double sampleRate, double frequency, double q, double gainFactor)
{
    // As in peakSection the root is taken because the formula applies it twice: the gain is 1 at
    // DC and rises or falls to a * a = gainFactor at Nyquist.
    const auto a = std::sqrt (gainFactor);
    const auto omega = 2.0 * pi * frequency / sampleRate;
    const auto cosOmega = std::cos (omega);
    const auto beta = std::sin (omega) * std::sqrt (a) / q;
    const auto aMinusOneCos = (a - 1.0) * cosOmega;
    return normalised (a * ((a + 1.0) + aMinusOneCos + beta), -2.0 * a * ((a - 1.0) + (a + 1.0) * cosOmega),
                       a * ((a + 1.0) + aMinusOneCos - beta), (a + 1.0) - aMinusOneCos + beta,
                       2.0 * ((a - 1.0) - (a + 1.0) * cosOmega), (a + 1.0) - aMinusOneCos - beta);
}

// Cut frequencies live in the audible range; every design also stays below Nyquist.
double limitCutFrequency (double frequency, double sampleRate)
{
    const auto f = frequency >= 20.0 ? std::min (frequency, 20000.0) : 20.0; // NaN lands on 20 Hz
    // The Nyquist limit comes last so that it wins over the 20 Hz floor and the 20 kHz ceiling at
    // low sample rates.
    return std::min (f, EQ::maxDesignFrequency (sampleRate));
}

// Bands may go down to 2 Hz and have no fixed ceiling apart from the design limit. The comparison
// is written so that NaN fails it and becomes 2 Hz.
double limitBandFrequency (double frequency, double sampleRate)
{
    const auto f = frequency >= 2.0 ? frequency : 2.0;
    return std::min (f, EQ::maxDesignFrequency (sampleRate));
}

// A peak's gain factor divides its design: −100 dB is as deep as a band goes.
double gainFactor (double dB) { return dB > -100.0 ? std::pow (10.0, dB / 20.0) : 1.0e-5; }

// Both band designs divide by the quality, so zero, negative and NaN values are raised to 0.025.
double limitQuality (float q) { return q >= 0.025f ? (double) q : 0.025; }

// Builds a Butterworth high pass of order 2, 4, 6 or 8 as a cascade of second-order sections that
// share one frequency and differ in quality.
EQ::CutDesign designLowCut (double sampleRate, double frequency, EQ::Slope slope)
{
    EQ::CutDesign design;
    const auto s = (int) slope;
    // A slope outside 0 to 3 gives back the design as constructed; loadStage checks the slope
    // again and bypasses the four stages in that case.
    if (s < 0 || s > 3)
        return design;

    const auto order = 2 * (s + 1);
    for (int i = 0; i <= s; ++i)
    {
        // Each pole pair of the Butterworth circle gets its own quality. For slope 1 the order is
        // 4: i = 0 gives 1 / (2 cos 22.5°) = 0.541 and i = 1 gives 1 / (2 cos 67.5°) = 1.307.
        // Together they are 3 dB down at the cut frequency, which equal qualities of 0.707 would
        // not be.
        const auto q = 1.0 / (2.0 * std::cos ((2.0 * i + 1.0) * pi / (2.0 * order)));
        design.sections[(size_t) i] = highPass (sampleRate, frequency, q);
    }
    design.count = (size_t) (s + 1);
    return design;
}

void load (EQ::Filter& filter, const Section& section)
{
    // The coefficient objects were made at construction with room for a biquad; writing into
    // them keeps the audio thread free of allocation.
    auto* raw = filter.coefficients->coefficients.getRawDataPointer();
    // No size check is made: the filter must have been through initialise, which leaves room for
    // exactly these five values.
    std::copy (section.begin(), section.end(), raw);
}

void initialise (EQ::Filter& filter)
{
    // An identity biquad of its own for each filter, so that loading one never alters another. Six
    // arguments are given and five values stored, since the constructor divides a0 out.
    filter.coefficients = new EQ::Coefficients (1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);
    filter.reset();
}

// Returns true when the place comes back into the signal, so its state can start from silence
// rather than from whatever it held when it left.
template <int Index, typename Chain>
bool setPlaceBypassed (Chain& chain, bool shouldBeBypassed)
{
    // The old flag has to be read before it is overwritten. Only the step from bypassed to active
    // counts as returning; a place that was already active keeps its memory.
    const bool returning = chain.template isBypassed<Index>() && ! shouldBeBypassed;
    chain.template setBypassed<Index> (shouldBeBypassed);
    return returning;
}

template <int Index>
void loadStage (EQ::CutFilter& cut, const EQ::CutDesign& design, int slope)
{
    // The stage runs only if both the slope and the design reach it. With slope 1 stages 0 and 1
    // run, and 2 and 3 are bypassed with their old coefficients left in place.
    const bool active = slope >= 0 && slope <= 3 && Index <= slope && (size_t) Index < design.count;
    if (active)
        load (cut.get<Index>(), design.sections[(size_t) Index]);
    // The return value is dropped here because clearReturningStages finds returning stages by
    // comparing the flags before and after the update.
    setPlaceBypassed<Index> (cut, ! active);
}

std::array<bool, 4> stageBypassFlags (const EQ::CutFilter& cut)
{
    // The index is a template argument, so the flags cannot be read in a loop. This copy turns
    // them into an array that clearReturningStages can walk.
    return { cut.isBypassed<0>(), cut.isBypassed<1>(), cut.isBypassed<2>(), cut.isBypassed<3>() };
}

// Points at one section's coefficients and memory without owning either. filterChannels builds
// these afresh on each call, since bypass flags and flat bands may change between sub-blocks.
struct ActiveSection
{
    const float* coefficients; // b0, b1, b2, a1, a2
    float* state;              // two values
};

// All active sections of a channel run inside one sample loop with their states in registers:
// the sections' recursions then overlap instead of each waiting for the whole block.
template <size_t K>
void runFixed (float* data, size_t numSamples, const ActiveSection* sections)
{
    // K is fixed at compile time, which gives these copies a constant size and the inner loop a
    // constant length.
    float b0[K], b1[K], b2[K], a1[K], a2[K], z1[K], z2[K];
    for (size_t k = 0; k < K; ++k)
    {
        const auto* c = sections[k].coefficients;
        b0[k] = c[0];
        b1[k] = c[1];
        b2[k] = c[2];
        a1[k] = c[3];
        a2[k] = c[4];
        z1[k] = sections[k].state[0];
        z2[k] = sections[k].state[1];
    }

    for (size_t i = 0; i < numSamples; ++i)
    {
        auto x = data[i];
        for (size_t k = 0; k < K; ++k)
        {
            // Transposed direct form II, where the order of the three lines matters: z1 takes the
            // old z2 before z2 is replaced. With b0 = 0.5, b1 = 0.25, a1 = -0.5 and the rest 0, an
            // input of 1, 0 gives y = 0.5, then z1 = 0.25 + 0.25 = 0.5, so the second output is
            // 0.5.
            const auto y = b0[k] * x + z1[k];
            z1[k] = b1[k] * x - a1[k] * y + z2[k];
            z2[k] = b2[k] * x - a2[k] * y;
            // The output of one section is the input of the next, so the order of the list is the
            // order of the cascade.
            x = y;
        }
        data[i] = x;
    }

    // The memory goes back to sectionStates so that the next sub-block carries on without a jump.
    for (size_t k = 0; k < K; ++k)
    {
        sections[k].state[0] = z1[k];
        sections[k].state[1] = z2[k];
    }
}

// Turns the run-time count into the template argument. Ten is the fullest list: four low cut
// stages, the peak, four high cut stages and the shelf. A count of 0 falls to the default and
// leaves the samples as they are.
void runSections (float* data, size_t numSamples, const ActiveSection* sections, int count)
{
    switch (count)
    {
        case 1: runFixed<1> (data, numSamples, sections); break;
        case 2: runFixed<2> (data, numSamples, sections); break;
        case 3: runFixed<3> (data, numSamples, sections); break;
        case 4: runFixed<4> (data, numSamples, sections); break;
        case 5: runFixed<5> (data, numSamples, sections); break;
        case 6: runFixed<6> (data, numSamples, sections); break;
        case 7: runFixed<7> (data, numSamples, sections); break;
        case 8: runFixed<8> (data, numSamples, sections); break;
        case 9: runFixed<9> (data, numSamples, sections); break;
        case 10: runFixed<10> (data, numSamples, sections); break;
        default: break;
    }
}

// Both channels of a stereo block through the same sections, left in lane 0 and right in
// lane 1: the same operations in the same order per lane as runFixed, so the output is the same
// to the bit, for about half the instructions.
template <size_t K>
void runFixedStereo (float* left, float* right, size_t numSamples, const ActiveSection* l, const ActiveSection* r)
{
    using Lanes::Float4;
    Float4 b0[K], b1[K], b2[K], a1[K], a2[K], z1[K], z2[K];
    for (size_t k = 0; k < K; ++k)
    {
        // Coefficients are taken from the left list alone, which is why sameSections must have
        // agreed beforehand. The memory differs per channel and is loaded from both lists.
        const auto* c = l[k].coefficients;
        b0[k] = Float4::all (c[0]);
        b1[k] = Float4::all (c[1]);
        b2[k] = Float4::all (c[2]);
        a1[k] = Float4::all (c[3]);
        a2[k] = Float4::all (c[4]);
        z1[k] = Float4::pair (l[k].state[0], r[k].state[0]);
        z2[k] = Float4::pair (l[k].state[1], r[k].state[1]);
    }

    for (size_t i = 0; i < numSamples; ++i)
    {
        auto x = Float4::loadPair (left + i, right + i);
        for (size_t k = 0; k < K; ++k)
        {
            const auto y = b0[k] * x + z1[k];
            z1[k] = b1[k] * x - a1[k] * y + z2[k];
            z2[k] = b2[k] * x - a2[k] * y;
            x = y;
        }
        x.storePair (left + i, right + i);
    }

    for (size_t k = 0; k < K; ++k)
    {
        // The store writes four lanes to an aligned address, hence four aligned floats although
        // only lanes 0 and 1 carry a channel.
        alignas (16) float s1[4], s2[4];
        z1[k].storeAligned (s1);
        z2[k].storeAligned (s2);
        l[k].state[0] = s1[0];
        r[k].state[0] = s1[1];
        l[k].state[1] = s2[0];
        r[k].state[1] = s2[1];
    }
}

// The stereo counterpart of runSections with the same range of counts; 0 again leaves both
// channels untouched.
void runSectionsStereo (float* left, float* right, size_t numSamples, const ActiveSection* l, const ActiveSection* r,
                        int count)
{
    switch (count)
    {
        case 1: runFixedStereo<1> (left, right, numSamples, l, r); break;
        case 2: runFixedStereo<2> (left, right, numSamples, l, r); break;
        case 3: runFixedStereo<3> (left, right, numSamples, l, r); break;
        case 4: runFixedStereo<4> (left, right, numSamples, l, r); break;
        case 5: runFixedStereo<5> (left, right, numSamples, l, r); break;
        case 6: runFixedStereo<6> (left, right, numSamples, l, r); break;
        case 7: runFixedStereo<7> (left, right, numSamples, l, r); break;
        case 8: runFixedStereo<8> (left, right, numSamples, l, r); break;
        case 9: runFixedStereo<9> (left, right, numSamples, l, r); break;
        case 10: runFixedStereo<10> (left, right, numSamples, l, r); break;
        default: break;
    }
}

// The lanes share one set of coefficients, so they may only be paired when both channels run
// the same sections with the same values.
bool sameSections (const ActiveSection* l, const ActiveSection* r, int count)
{
    // Values are compared rather than pointers, because each chain has its own coefficient
    // objects. An empty list counts as equal, and a NaN coefficient never does, which sends the
    // block to the one-channel path.
    for (int k = 0; k < count; ++k)
        if (! std::equal (l[k].coefficients, l[k].coefficients + 5, r[k].coefficients))
            return false;
    return true;
}

// Leaves only the first stage active, and that one with identity coefficients, so a cut passes the
// signal unchanged until a design is loaded.
void initialise (EQ::CutFilter& cut)
{
    initialise (cut.get<0>());
    initialise (cut.get<1>());
    initialise (cut.get<2>());
    initialise (cut.get<3>());
    cut.setBypassed<1> (true);
    cut.setBypassed<2> (true);
    cut.setBypassed<3> (true);
}

// Called at construction and again from prepare, so the places this EQ does not run are marked
// bypassed in either case.
void bypassUnusedPlaces (EQ::MonoChain& chain)
{
    chain.setBypassed<EQ::Place1> (true);
    chain.setBypassed<EQ::Place2> (true);
    chain.setBypassed<EQ::Place3> (true);
    chain.setBypassed<EQ::Place4> (true);
    chain.setBypassed<EQ::Place6> (true);
}

void initialise (EQ::MonoChain& chain)
{
    initialise (chain.get<EQ::LowCut>());
    initialise (chain.get<EQ::Place1>());
    initialise (chain.get<EQ::Place2>());
    initialise (chain.get<EQ::Place3>());
    initialise (chain.get<EQ::Place4>());
    initialise (chain.get<EQ::HighPeak>());
    initialise (chain.get<EQ::Place6>());
    initialise (chain.get<EQ::HighCut>());
    initialise (chain.get<EQ::HighShelf>());
    bypassUnusedPlaces (chain);
}

// Gives prepare a usable start value for a glide, as a NaN set as the current value would spread
// into the designs made from it.
float finiteOr (float value, float fallback) { return std::isfinite (value) ? value : fallback; }
} // namespace

// The coefficient objects have to exist before load writes through them, so both chains are
// initialised here rather than in prepare.
EQ::EQ()
{
    initialise (leftChain);
    initialise (rightChain);
}

EQ::~EQ() = default;

void EQ::prepare (const juce::dsp::ProcessSpec& spec)
{
    // A rate of zero or less is ignored and the earlier one kept, because the designs divide by
    // it.
    if (spec.sampleRate > 0.0)
        sampleRate = spec.sampleRate;
    numChannels = (int) spec.numChannels;

    leftChain.prepare (spec);
    rightChain.prepare (spec);
    // Old filter memory belongs to the previous stream or rate, so both channels start from
    // silence.
    clearSections (0, numSections);
    bypassUnusedPlaces (leftChain);
    bypassUnusedPlaces (rightChain);

    const std::pair<Glide*, float> glides[] {
        { &lowCutGlide, finiteOr (lowCutFreq, 20.0f) },
        { &highCutGlide, finiteOr (highCutFreq, 20000.0f) },
        { &highShelfFreqGlide, finiteOr (highShelf.frequency, 6000.0f) },
        { &highShelfGainGlide, finiteOr (highShelf.gain, 0.0f) },
        { &highPeakFreqGlide, finiteOr (highPeak.frequency, 2000.0f) },
        { &highPeakGainGlide, finiteOr (highPeak.gain, 0.0f) },
        { &amountGlide, finiteOr (amount, 1.0f) },
    };
    // Each glide gets a 50 ms ramp, 2400 steps at 48 kHz, and is then placed on its setting at
    // once. Playback therefore starts at the settings instead of sweeping towards them.
    for (auto& [glide, value] : glides)
    {
        glide->reset (sampleRate, 0.05);
        glide->setCurrentAndTargetValue (value);
    }

#if ! QUILLMOOR_MODULE_PRODUCT
    if (feedsAnalyser)
    {
        leftChannelFifo.prepare ((int) spec.maximumBlockSize);
        rightChannelFifo.prepare ((int) spec.maximumBlockSize);
    }
#endif
    restingDesignPending = false;
    // No design is made here; the flag makes the first process call take the redesign path even
    // though no glide is moving.
    coefficientsDirty = true;
}

void EQ::pickUpTargets()
{
    // Settings arrive from any thread; only here do they become glide targets, so the glides
    // are touched by the audio thread alone. A non-finite setting is no target.
    const auto retarget = [] (Glide& glide, float value) {
        // Setting the target a glide already has does not restart its ramp, so this can run on
        // each block. After a non-finite setting the glide keeps its former target.
        if (std::isfinite (value))
            glide.setTargetValue (value);
    };
    retarget (lowCutGlide, lowCutFreq);
    retarget (highCutGlide, highCutFreq);
    retarget (highShelfFreqGlide, highShelf.frequency);
    retarget (highShelfGainGlide, highShelf.gain);
    retarget (highPeakFreqGlide, highPeak.frequency);
    retarget (highPeakGainGlide, highPeak.gain);
    retarget (amountGlide, amount);
}

// Tells process whether the coefficients at hand can still be right for the whole block; a single
// moving glide is enough to need redesigns.
bool EQ::anyGlideMoving() const
{
    for (const auto* glide : { &lowCutGlide, &highCutGlide, &highShelfFreqGlide, &highShelfGainGlide,
                               &highPeakFreqGlide, &highPeakGainGlide, &amountGlide })
        if (glide->isSmoothing())
            return true;
    return false;
}

void EQ::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    // The global bypass leaves before samples, glides or filter memory are touched.
    if (globalBypass.load())
        return;

    auto block = context.getOutputBlock();
    // Limited by the block, by what prepare was told and by the two chains. Further channels pass
    // through unfiltered, and a negative count is raised to 0 before it becomes unsigned.
    const auto channels = std::min ({ block.getNumChannels(), (size_t) juce::jmax (0, numChannels), (size_t) 2 });
    const auto numSamples = block.getNumSamples();
    if (channels == 0 || numSamples == 0)
        return;

    // Decaying filter memory runs into denormal numbers once the input falls silent, and those can
    // be very slow to compute.
    juce::ScopedNoDenormals noDenormals;
    // This comes ahead of the filters because they feed their output back: a NaN that reached z1
    // or z2 would stay in the later output as well.
    for (size_t ch = 0; ch < channels; ++ch)
        SampleGuard::sanitise (block.getChannelPointer (ch), numSamples);

    // New targets must be set before the test below, or a change would be missed by anyGlideMoving
    // for one block.
    pickUpTargets();

    // The cheap path needs settled glides, no change of a flag or quality, and the final resting
    // design done. After a glide ends, one more block takes the redesign path and clears
    // restingDesignPending; the block after it comes through here.
    if (! coefficientsDirty.load() && ! restingDesignPending && ! anyGlideMoving())
    {
        filterChannels (block, channels, 0, numSamples);
        return;
    }

    // Cleared before the settings are read: a change that arrives during the redesign sets the
    // flag again and is taken up by the next block.
    coefficientsDirty.exchange (false);
    processWithRedesigns (block, channels);
}

// Applies the bypass flags once, then alternates between designing and filtering in sub-blocks, so
// that a gliding setting moves the coefficients in small steps instead of one jump per block.
void EQ::processWithRedesigns (juce::dsp::AudioBlock<float>& block, size_t channels)
{
    // Taken before the loop, which moves the glides on and may bring them to rest.
    const bool glidesMoved = anyGlideMoving();
    // The switches and qualities are read once, so both channels and the whole block use the same
    // values even if a setting changes meanwhile.
    const auto slope = lowCutSlope.load();
    const bool lowCutOff = lowCutBypassed.load();
    const bool peakOff = highPeakBypassed.load();
    const bool highCutOff = highCutBypassed.load();
    const bool shelfOff = highShelfBypassed.load();
    const auto peakQuality = limitQuality (highPeak.quality);
    const auto shelfQuality = limitQuality (highShelf.quality);

    const std::pair<bool, bool> returning[] {
        { setPlaceBypassed<LowCut> (leftChain, lowCutOff), setPlaceBypassed<LowCut> (rightChain, lowCutOff) },
        { setPlaceBypassed<HighPeak> (leftChain, peakOff), setPlaceBypassed<HighPeak> (rightChain, peakOff) },
        { setPlaceBypassed<HighCut> (leftChain, highCutOff), setPlaceBypassed<HighCut> (rightChain, highCutOff) },
        { setPlaceBypassed<HighShelf> (leftChain, shelfOff), setPlaceBypassed<HighShelf> (rightChain, shelfOff) },
    };
    // Must keep the order of the returning list above, as both are read with the same index. The
    // numbers are first slot and slot count.
    const std::pair<int, int> slotsOfPlace[] {
        { lowCutSlot, 4 }, { highPeakSlot, 1 }, { highCutSlot, 4 }, { highShelfSlot, 1 }
    };
    for (size_t i = 0; i < std::size (returning); ++i)
        if (returning[i].first || returning[i].second)
            clearSections (slotsOfPlace[i].first, slotsOfPlace[i].second);

    const auto numSamples = block.getNumSamples();
    for (size_t start = 0; start < numSamples; start += redesignInterval)
    {
        // The last sub-block may be shorter. If the interval were 32, a block of 100 would split
        // into 32, 32, 32 and 4.
        const auto m = (int) std::min ((size_t) redesignInterval, numSamples - start);
        amountGlide.skip (m);

        if (! lowCutOff)
        {
            const auto f0 = (double) lowCutGlide.getCurrentValue();
            const auto k = (double) amountGlide.getNextValue();
            // The amount moves the cut on a logarithmic scale between 20 Hz and its setting. For
            // f0 = 765, k = 1 gives 765 Hz, k = 0.5 gives 20 * sqrt (38.25) = about 124 Hz and k =
            // 0 gives 20 Hz.
            const auto f = limitCutFrequency (20.0 * std::pow (f0 / 20.0, k), sampleRate);
            const auto design = designLowCut (sampleRate, f, slope);
            // The flags are noted before the update overwrites them. The left chain can stand for
            // both, since both get the same design and slope.
            const auto before = stageBypassFlags (leftChain.get<LowCut>());
            updateCutFilter (leftChain.get<LowCut>(), design, slope);
            updateCutFilter (rightChain.get<LowCut>(), design, slope);
            clearReturningStages (before, leftChain.get<LowCut>(), lowCutSlot);
            lowCutGlide.skip (m);
        }
        else
        {
            lowCutGlide.skip (m);
            amountGlide.skip (m);
        }

        const auto k = (double) amountGlide.getCurrentValue();

        if (! peakOff)
        {
            const auto fBefore = (double) highPeakFreqGlide.getCurrentValue();
            const auto fAfter = (double) highPeakFreqGlide.skip (m);
            const auto gBefore = (double) highPeakGainGlide.getCurrentValue();
            const auto gAfter = (double) highPeakGainGlide.skip (m);
            // The mean of start and end is the glide's value halfway through the sub-block: from
            // 2000 to 2100 Hz the design is made at 2050 Hz.
            const auto f = limitBandFrequency (0.5 * (fBefore + fAfter), sampleRate);
            // The amount scales the gain in decibels: -12 dB at k = 0.5 becomes -6 dB, a factor of
            // about 0.501. At 0 dB the factor is exactly 1, which is what marks the band as flat
            // in the next call.
            const auto factor = gainFactor (0.5 * (gBefore + gAfter) * k);
            loadBand (HighPeak, highPeakSlot, peakSection (sampleRate, f, peakQuality, factor), factor == 1.0);
        }
        else
        {
            // The glides of a bypassed band move on as well. Otherwise they would never settle,
            // and process would stay on the redesign path.
            highPeakFreqGlide.skip (m);
            highPeakGainGlide.skip (m);
        }

        if (! highCutOff)
        {
            const auto fBefore = (double) highCutGlide.getCurrentValue();
            const auto f0 = 0.5 * (fBefore + (double) highCutGlide.skip (m));
            // The low cut's scaling turned round, with 20 kHz as the neutral end: a setting of
            // 14000 Hz at k = 0.5 gives 20000 * sqrt (0.7) = about 16733 Hz.
            const auto f = limitCutFrequency (20000.0 * std::pow (f0 / 20000.0, k), sampleRate);
            CutDesign design;
            // A single section with a quality of 0.707 is a second-order Butterworth, falling at
            // 12 dB per octave.
            design.sections[0] = lowPass (sampleRate, f, juce::MathConstants<double>::sqrt2 * 0.5);
            design.count = 1;
            const auto before = stageBypassFlags (leftChain.get<HighCut>());
            updateCutFilter (leftChain.get<HighCut>(), design, Slope_12);
            updateCutFilter (rightChain.get<HighCut>(), design, Slope_12);
            clearReturningStages (before, leftChain.get<HighCut>(), highCutSlot);
        }
        else
        {
            highCutGlide.skip (m);
        }

        if (! shelfOff)
        {
            const auto fBefore = (double) highShelfFreqGlide.getCurrentValue();
            const auto fAfter = (double) highShelfFreqGlide.skip (m);
            const auto gBefore = (double) highShelfGainGlide.getCurrentValue();
            const auto gAfter = (double) highShelfGainGlide.skip (m);
            const auto f = limitBandFrequency (0.5 * (fBefore + fAfter), sampleRate);
            const auto factor = gainFactor (0.5 * (gBefore + gAfter) * k);
            loadBand (HighShelf, highShelfSlot, highShelfSection (sampleRate, f, shelfQuality, factor), factor == 1.0);
        }
        else
        {
            highShelfFreqGlide.skip (m);
            highShelfGainGlide.skip (m);
        }

        // Runs only after the designs of this sub-block are loaded, and over just its m samples.
        filterChannels (block, channels, start, (size_t) m);
    }

    // Each sub-block was designed part-way along its glide, so the last design stops short of
    // where the glides came to rest; one more pass designs exactly there.
    restingDesignPending = glidesMoved;
}

// Collects the sections that are neither bypassed nor flat for each channel, in the order low cut,
// peak, high cut, shelf, and runs them over length samples from start.
void EQ::filterChannels (juce::dsp::AudioBlock<float>& block, size_t channels, size_t start, size_t length)
{
    std::array<std::array<ActiveSection, numSections>, 2> active {};
    std::array<int, 2> counts {};

    for (size_t ch = 0; ch < channels; ++ch)
    {
        const auto& chain = ch == 0 ? leftChain : rightChain;
        auto& states = sectionStates[ch];
        auto& list = active[ch];
        int count = 0;
        // A slot number ties a filter to its memory and its flat flag. The flag is shared by both
        // channels, the memory is not.
        const auto add = [&] (const Filter& filter, int slot) {
            if (! sectionFlat[(size_t) slot])
                list[(size_t) count++] = { filter.coefficients->getRawCoefficients(), states[(size_t) slot].data() };
        };

        // Places 1 to 4 and 6 never run.
        if (! chain.isBypassed<LowCut>())
        {
            const auto& cut = chain.get<LowCut>();
            if (! cut.isBypassed<0>()) add (cut.get<0>(), lowCutSlot);
            if (! cut.isBypassed<1>()) add (cut.get<1>(), lowCutSlot + 1);
            if (! cut.isBypassed<2>()) add (cut.get<2>(), lowCutSlot + 2);
            if (! cut.isBypassed<3>()) add (cut.get<3>(), lowCutSlot + 3);
        }
        if (! chain.isBypassed<HighPeak>())
            add (chain.get<HighPeak>(), highPeakSlot);
        if (! chain.isBypassed<HighCut>())
        {
            const auto& cut = chain.get<HighCut>();
            if (! cut.isBypassed<0>()) add (cut.get<0>(), highCutSlot);
            if (! cut.isBypassed<1>()) add (cut.get<1>(), highCutSlot + 1);
            if (! cut.isBypassed<2>()) add (cut.get<2>(), highCutSlot + 2);
            if (! cut.isBypassed<3>()) add (cut.get<3>(), highCutSlot + 3);
        }
        if (! chain.isBypassed<HighShelf>())
            add (chain.get<HighShelf>(), highShelfSlot);
        counts[ch] = count;
    }

    if constexpr (Lanes::vectorised)
    {
        // Pairing needs lists of equal length and value; both chains are loaded with the same
        // sections, so a stereo block normally meets this. Otherwise each channel runs by itself
        // below.
        if (channels == 2 && counts[0] == counts[1] && sameSections (active[0].data(), active[1].data(), counts[0]))
        {
            runSectionsStereo (block.getChannelPointer (0) + start, block.getChannelPointer (1) + start, length,
                               active[0].data(), active[1].data(), counts[0]);
            return;
        }
    }

    for (size_t ch = 0; ch < channels; ++ch)
        runSections (block.getChannelPointer (ch) + start, length, active[ch].data(), counts[ch]);
}

// Silences the slots from first up to, but not including, first + count, in both channels at once.
void EQ::clearSections (int first, int count)
{
    for (auto& states : sectionStates)
        for (int slot = first; slot < first + count; ++slot)
            states[(size_t) slot] = {};
}

// Clears only the stages that have just come in. Going from slope 1 to 3, stages 2 and 3 change
// from bypassed to active and are cleared, while 0 and 1 keep their memory and run on without a
// break.
void EQ::clearReturningStages (const std::array<bool, 4>& before, const CutFilter& cut, int firstSlot)
{
    const auto after = stageBypassFlags (cut);
    for (int i = 0; i < 4; ++i)
        if (before[(size_t) i] && ! after[(size_t) i])
            clearSections (firstSlot + i, 1);
}

void EQ::loadBand (int place, int slot, const Section& section, bool flat)
{
    // A band at exactly 0 dB is the identity: it is skipped, and starts from silence when it
    // leaves 0 dB again, which is exactly what running it would have given.
    if (sectionFlat[(size_t) slot] && ! flat)
        clearSections (slot, 1);
    // Updated after the test above, which needs the flag of the previous design.
    sectionFlat[(size_t) slot] = flat;

    if (place == HighPeak)
    {
        load (leftChain.get<HighPeak>(), section);
        load (rightChain.get<HighPeak>(), section);
    }
    else
    {
        load (leftChain.get<HighShelf>(), section);
        load (rightChain.get<HighShelf>(), section);
    }
}

// Visits the four stages whatever the slope, so that lowering it also bypasses the stages no
// longer needed.
void EQ::updateCutFilter (CutFilter& cut, const CutDesign& design, Slope slope)
{
    const auto s = (int) slope;
    loadStage<0> (cut, design, s);
    loadStage<1> (cut, design, s);
    loadStage<2> (cut, design, s);
    loadStage<3> (cut, design, s);
}

void EQ::reset() {}

// Only stores the new setting; no coefficient is computed here. Frequencies and gains that glide
// need no dirty flag, because a new target sets a glide moving and that starts the redesign.
// Bypass switches and qualities have no glide, so they set coefficientsDirty themselves.
void EQ::parameterChanged (const juce::String& id, float v)
{
    if (ignoreParameterChanges)
        return;

    if (id == EqIDs::paramGlobalBypass)
        globalBypass = v > 0.5f;
    else if (id == EqIDs::paramLowCutFilterFreq)
        lowCutFreq = v;
    else if (id == EqIDs::paramHighCutFilterFreq)
        highCutFreq = v;
    else if (id == EqIDs::useHighPeakOrShelf)
    {
        // Any value other than 0 picks the shelf. The two flags are opposites, so choosing one
        // band takes the other out.
        const bool shelf = ! juce::approximatelyEqual (v, 0.0f);
        highShelfBypassed = ! shelf;
        highPeakBypassed = shelf;
        coefficientsDirty = true;
    }
    else if (id == EqIDs::paramHighGain)
    {
        // The one gain control feeds both bands, so switching between peak and shelf keeps the
        // gain.
        setHighPeakGain (v);
        setHighShelfFilterGain (v);
    }
    else if (id == EqIDs::paramHighFreq)
        setHighPeakFrequency (v);
    else if (id == EqIDs::paramHighQuality)
    {
        highPeak.quality = v;
        coefficientsDirty = true;
    }
    else if (id == EqIDs::paramHighShelfFreq)
        setHighShelfFrequency (v);
    else if (id == EqIDs::paramHighShelfGain)
        setHighShelfFilterGain (v);
    else if (id == EqIDs::paramHighShelfQuality)
    {
        highShelf.quality = v;
        coefficientsDirty = true;
    }
    else if (id == EqIDs::paramLowFreq)
        lowPeak.frequency = v;
    else if (id == EqIDs::paramLowGain)
        lowPeak.gain = v;
    else if (id == EqIDs::paramLowQuality)
        lowPeak.quality = v;
    else if (id == EqIDs::paramMidFreq)
        lowMidPeak.frequency = v;
    else if (id == EqIDs::paramMidGain)
        lowMidPeak.gain = v;
    else if (id == EqIDs::paramMidQuality)
        lowMidPeak.quality = v;
    else if (id == EqIDs::paramLowShelfFreq)
        lowShelf.frequency = v;
    else if (id == EqIDs::paramLowShelfGain)
        lowShelf.gain = v;
    else if (id == EqIDs::paramLowShelfQuality)
        lowShelf.quality = v;
    else if (id == EqIDs::paramLowBypass)
        lowPeakBypassed = v > 0.5f;
    else if (id == EqIDs::paramMidBypass)
        lowMidBypassed = v > 0.5f;
    else if (id == EqIDs::paramLowShelfBypass)
        lowShelfBypassed = v > 0.5f;
}

// The glides pick these up at the next block; before the first preparation that means the
// value applies at once.
void EQ::setHighPeakFrequency (float hz) { highPeak.frequency = hz; }
void EQ::setHighPeakGain (float dB) { highPeak.gain = dB; }
void EQ::setHighShelfFrequency (float hz) { highShelf.frequency = hz; }
void EQ::setHighShelfFilterGain (float dB) { highShelf.gain = dB; }
// At 1 the settings apply in full; at 0 the cuts rest at 20 Hz and 20 kHz and the bands at 0 dB.
// The change glides in from the next block.
void EQ::setAmount (float newAmount) { amount = newAmount; }

void EQ::addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout)
{
    auto group = std::make_unique<juce::AudioProcessorParameterGroup> ("eqParameters", "EQ Parameters", "|");
    group->addChild (Layout::boolParam (EqIDs::paramGlobalBypass, "EQ Bypass", false));
    group->addChild (Layout::boolParam (EqIDs::processAfterChain, "EQ Process After Chain", true));
    group->addChild (Layout::floatParam (EqIDs::paramLowCutFilterFreq, "EQ Low Cut", Layout::frequencyRange(), 765.0f, " Hz"));
    group->addChild (Layout::floatParam (EqIDs::paramHighCutFilterFreq, "EQ High Cut", Layout::frequencyRange(), 14000.0f, " Hz"));
    group->addChild (Layout::boolParam (EqIDs::useHighPeakOrShelf, "EQ High Peak or Shelf", true));
    group->addChild (Layout::floatParam (EqIDs::paramHighGain, "EQ High Gain", { -24.0f, 24.0f, 0.1f, 1.0f }, 0.0f, " dB"));
    // The layout takes over ownership of the group, so the parameters must be added before this
    // move.
    layout.add (std::move (group));
}

void EQ::bindParameters (juce::AudioProcessorValueTreeState& apvts)
{
    processAfterChain = Binding::typed<juce::AudioParameterBool> (apvts, EqIDs::processAfterChain);
    // Sends the current value through the listener's own path, so start-up and later changes are
    // interpreted alike. Without this the EQ would keep its defaults until a parameter first
    // moved.
    parameterChanged (EqIDs::paramGlobalBypass, Binding::value (apvts, EqIDs::paramGlobalBypass));
    setAmount (Binding::masterLevel (apvts));
    for (const auto& id : { EqIDs::paramLowCutFilterFreq, EqIDs::paramHighCutFilterFreq, EqIDs::useHighPeakOrShelf,
                            EqIDs::paramHighGain })
        parameterChanged (id, Binding::value (apvts, id));
}

// The master level read in bindParameters is not among these ids; setAmount takes its new values.
void EQ::registerListeners (juce::AudioProcessorValueTreeState& apvts)
{
    Binding::listen (apvts, *this,
                     { EqIDs::paramGlobalBypass, EqIDs::processAfterChain, EqIDs::paramLowCutFilterFreq,
                       EqIDs::paramHighCutFilterFreq, EqIDs::useHighPeakOrShelf, EqIDs::paramHighGain });
}
