/*
 * Multiplies a mono or stereo block by slow random level changes: drift, ripple, a blend between
 * shared and separate channel factors, and dropouts that come at random times or on the host's
 * tempo grid. Settings arrive through parameterChanged as stored values or requests, and
 * applyPendingSettings takes them over at the start of processBlock, so running state is not
 * rewritten in the middle of a block. Within a block, drift, ripple and width are filled into
 * scratch arrays one stretch at a time, and processFrames then applies them together with the
 * dropout gain. prepare must run before audio does, because rates and waits are derived from the
 * sample rate, and on the tempo grid setTransport must come before each processBlock.
 */
#include "dsp/DropoutProcessor.h"

#include "core/ParameterBinding.h"
#include "dsp/TapeStop.h"
#include "dsp/WobbleFlux.h"
#include "dsp/simd/Lanes.h"

namespace
{
constexpr float twoPi = juce::MathConstants<float>::twoPi;

// Rejects zero, negative and non-finite tempos, since findGridHits divides by the tempo.
inline bool isUsableTempo (double tempo) noexcept { return std::isfinite (tempo) && tempo > 0.0; }
} // namespace

//==============================================================================
RippleProcessor::RippleProcessor()
{
    random.setSeedRandomly();
    updateCoefficients();
}

// Turns the two times into one-pole decay factors per sample: 10 ms at 48 kHz is 480 samples,
// giving exp(-1/480), about 0.9979. A time of zero gives 0, which means no smoothing. Call it
// again after a change to either time or to the sample rate.
void RippleProcessor::updateCoefficients()
{
    const auto coefficient = [this] (float ms) {
        const auto samples = (double) ms / 1000.0 * sampleRate;
        return samples > 0.0 ? (float) std::exp (-1.0 / samples) : 0.0f;
    };
    fallCoefficient = coefficient (fallTime);
    riseCoefficient = coefficient (riseTime);
}

void RippleProcessor::configure()
{
    intervalSeconds = 0.008f;
    depth = 1.0f;
    fallTime = 10.0f;
    riseTime = 10.0f;
    targetScale = 2.5f;
    // At 48 kHz, 8 ms gives 384 samples. The floor of 1 keeps the interval positive even at a tiny
    // or unset rate.
    baseInterval = juce::jmax ((int) (intervalSeconds * (float) sampleRate), 1);
    // An interval already running keeps its length, so switching ripple on again does not restart
    // it.
    interval = juce::jmax (interval, 1);
    updateCoefficients();
}

void RippleProcessor::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    baseInterval = juce::jmax ((int) (intervalSeconds * (float) sampleRate), 1);
    interval = baseInterval;
    value = 0.0f;
    target = 0.0f;
    counter = 0;
    // reset also jumps to the current target, so no old 20 ms ramp survives into the new sample
    // rate.
    level.reset (sampleRate, 0.02);
    updateCoefficients();
}

//==============================================================================
DriftProcessor::DriftProcessor() { random.setSeedRandomly(); }

// Sets the rate to rest at its base value first. The following update therefore finds no ramp
// under way, draws a random target and takes the first step of a two-second ramp towards it.
void DriftProcessor::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    rate.reset (sampleRate, 2.0);
    rate.setCurrentAndTargetValue (baseRate);
    updatePhaseIncrement();
    phase = 0.0f;
}

// Lets the oscillator's speed wander: whenever a ramp has ended, a new target between 2 and 6
// times baseRate is drawn, and the rate moves one sample towards it. The increment is in radians,
// so 1 Hz at 48 kHz is about 0.00013 per sample. Without a positive sample rate the old increment
// stays.
void DriftProcessor::updatePhaseIncrement()
{
    if (! (sampleRate > 0.0))
        return;

    if (! rate.isSmoothing())
        rate.setTargetValue (baseRate * (2.0f + 4.0f * random.nextFloat()));
    rate.getNextValue();
    phaseIncrement = (float) (rate.getCurrentValue() * twoPi / sampleRate);
}

namespace
{
// WobbleFlux::sineOfPhase on four phases: the same range reduction in double and the same series
// in float, operation for operation, so each lane rounds as the scalar form does.
Lanes::Float4 sineOfPhases (Lanes::Float4 phases) noexcept
{
    using namespace Lanes;
    const auto pi = Double2::all (juce::MathConstants<double>::pi);
    const auto halfPi = Double2::all (juce::MathConstants<double>::halfPi);

    // Two phases as doubles in, the reduced angle and the sign (+1 or -1) out.
    const auto reduce = [&] (Double2 x, Double2& sign) {
        // Beyond pi, sin(x) equals -sin(x - pi), so the angle drops by pi and the sign flips: 4.0
        // becomes 0.858 with sign -1. One subtraction is enough because the phases passed in lie
        // between 0 and 2 pi.
        const auto secondHalf = greaterThan (x, pi);
        // The comparison gives a bit mask, so the AND yields pi in lanes where it held and 0
        // elsewhere, without a branch.
        x = x - (secondHalf & pi);
        sign = select (secondHalf, Double2::all (-1.0), Double2::all (1.0));
        const auto above = greaterThan (x, halfPi);
        const auto below = lessThan (x, Double2::all (-juce::MathConstants<double>::halfPi));
        // Folds the angle into -pi/2 to pi/2, where the short series is accurate, using sin(pi -
        // x) = sin(x): 2.0 becomes 1.1416.
        return select (above, pi - x, select (below, Double2::all (-juce::MathConstants<double>::pi) - x, x));
    };

    Double2 signLow, signHigh;
    // A double register holds half as many lanes, so the four phases are reduced as two pairs and
    // joined again as floats.
    const auto low = reduce (lowerToDouble (phases), signLow);
    const auto high = reduce (lowerToDouble (upperHalf (phases)), signHigh);
    const auto x = toFloat (low, high);
    const auto sign = toFloat (signLow, signHigh);

    const auto x2 = x * x;
    const auto term = [&] (float c, Float4 inner) { return Float4::all (c) + x2 * inner; };
    // Horner's scheme, from the innermost and highest power outwards. Since x is factored out and
    // multiplied in at the end, the series runs in x squared. Regrouping the terms would change
    // the rounding and break the match with the scalar form.
    auto p = term (-2.5052108e-8f, Float4::all (1.6059044e-10f));
    p = term (2.7557319e-6f, p);
    p = term (-1.9841270e-4f, p);
    p = term (8.3333333e-3f, p);
    p = term (-1.6666667e-1f, p);
    p = term (1.0f, p);
    return sign * (x * p);
}
} // namespace

// Block form of nextGain: the same random draws, phase steps and arithmetic, ending with the state
// that the same number of single calls would leave. Gains lie between 1 - currentDepth and 1.
void DriftProcessor::fillGains (float* gains, int numSamples, float currentDepth) noexcept
{
    // Written as a negation so that NaN also counts as no depth. Phase and rate stand still
    // meanwhile, so drift resumes where it stopped.
    if (! (currentDepth > 0.0f))
    {
        std::fill (gains, gains + numSamples, 1.0f);
        return;
    }

    // The phase is a running sum and walks on sample by sample; the gains of the phases it
    // passes through are then independent of each other. The phases wait in `gains`.
    // Locals, so that the stores to `gains` do not make the compiler reload them every sample.
    auto p = phase;
    auto increment = phaseIncrement;
    const auto rate2 = sampleRate;
    const auto moving = rate2 > 0.0;
    for (int i = 0; i < numSamples; ++i)
    {
        if (moving)
        {
            // Repeats updatePhaseIncrement inline on the local copies; a change to the rate's walk
            // has to be made in both places, or fillGains and nextGain drift apart.
            if (! rate.isSmoothing())
                rate.setTargetValue (baseRate * (2.0f + 4.0f * random.nextFloat()));
            rate.getNextValue();
            increment = (float) (rate.getCurrentValue() * twoPi / rate2);
        }
        // Stored before the step, so the first gain uses the phase at which the previous call
        // ended.
        gains[i] = p;
        p += increment;
        if (p > twoPi)
            p -= twoPi;
    }
    // Both are written back for the next stretch; otherwise the oscillator would jump back at each
    // boundary.
    phase = p;
    phaseIncrement = increment;

    // Shifts the sine from -1..1 to 0..1 before scaling. At depth 0.6, a sine of -1 gives 0.4, 0
    // gives 0.7 and 1 gives 1, so drift only ever lowers the level.
    const auto rest = 1.0f - currentDepth;
    int i = 0;
    if constexpr (Lanes::vectorised)
    {
        using Lanes::Float4;
        const auto depth4 = Float4::all (currentDepth);
        for (; i + 4 <= numSamples; i += 4)
        {
            const auto sine = sineOfPhases (Float4::load (gains + i));
            const auto swing = depth4 * (sine + Float4::all (1.0f)) * Float4::all (0.5f);
            (Float4::all (rest) + swing).store (gains + i);
        }
    }
    // Takes the last one to three frames, or the whole run where there are no vector lanes.
    for (; i < numSamples; ++i)
        gains[i] = rest + currentDepth * (WobbleFlux::sineOfPhase (gains[i]) + 1.0f) * 0.5f;
}

float DriftProcessor::nextGain (float currentDepth)
{
    if (! (currentDepth > 0.0f))
        return 1.0f;

    updatePhaseIncrement();
    const auto gain = (1.0f - currentDepth) + currentDepth * (WobbleFlux::sineOfPhase (phase) + 1.0f) * 0.5f;
    phase += phaseIncrement;
    if (phase > twoPi)
        phase -= twoPi;
    return gain;
}

//==============================================================================
DropoutAndVolumeProcessor::DropoutAndVolumeProcessor()
{
    random.setSeedRandomly();
    // Gives the state machine a defined start; prepare calls this again once the real sample rate
    // is known.
    setDropoutMode (Instant);
}

DropoutAndVolumeProcessor::~DropoutAndVolumeProcessor() = default;

// Stores values without touching the running dropout or ripple state. The two mode settings reset
// such state, so they are left as requests for applyPendingSettings. An unknown id is ignored.
void DropoutAndVolumeProcessor::parameterChanged (const juce::String& id, float value)
{
    using namespace DropoutIDs;
    // Converting NaN or infinity to int is undefined behaviour, so those become 0.
    const auto asInt = [] (float v) { return std::isfinite (v) ? (int) v : 0; };

    if (id == drift_and_ripple_modes)
    {
        requestedDriftAndRippleMode = asInt (value) != 0 ? 1 : 0;
    }
    else if (id == drift_and_ripple_level)
    {
        driftAndRippleLevel = value;
        applyAll();
    }
    else if (id == width_level)
    {
        widthLevel = value;
        applyAll();
    }
    else if (id == dropout_modes)
    {
        requestedDropoutMode = juce::jlimit ((int) Instant, (int) LongDropShortRise, asInt (value));
        // Raised after the mode is stored, so a reader that sees the new count also finds the new
        // mode. Counting requests, rather than comparing modes, lets choosing the same mode again
        // restart it.
        ++dropoutModeRequests;
    }
    else if (id == dropout_level)
    {
        dropoutLevel = value;
        applyAll();
    }
    else if (id == dropout_SyncToBpm)
        syncToBpm = value != 0.0f;
    else if (id == dropout_interval)
        syncInterval = juce::jlimit (0, (int) TapeStop::stopTimeSyncIntervals.size() - 1, asInt (value));
    else if (id == dropout_triggerManualDropout)
        manualDropout = value != 0.0f;
}

// Any thread: derives the levels from the settings and the master level. The audio thread takes
// the results over at the start of its next block.
void DropoutAndVolumeProcessor::applyAll()
{
    const auto m = masterLevel.load();
    effectiveDropoutLevel = dropoutLevel.load() * m;
    // The width setting is a percentage: 50 at a master level of 1 gives 0.5.
    widthTarget = widthLevel.load() / 100.0f * m;
    const auto level = driftAndRippleLevel.load() * m;
    // Limits drift to 0.6 of the level, so at level 1 the gain still stays at or above 0.4.
    driftLeft.depth = 0.6f * level;
    driftRight.depth = 0.6f * level;
    rippleLevelTarget = level;
}

// Runs at block start and from prepare. It compares requests with what was last applied, so the
// state resets happen once per request rather than once per block.
void DropoutAndVolumeProcessor::applyPendingSettings()
{
    if (const auto requests = dropoutModeRequests.load(); requests != appliedDropoutModeRequests)
    {
        appliedDropoutModeRequests = requests;
        setDropoutMode ((DropoutMode) requestedDropoutMode.load());
    }

    if (const auto mode = requestedDriftAndRippleMode.load(); mode != appliedDriftAndRippleMode)
    {
        appliedDriftAndRippleMode = mode;
        // All four modes change together, which lets processBlock look at driftLeft.mode alone.
        driftLeft.mode = driftRight.mode = mode;
        rippleLeft.mode = rippleRight.mode = mode;
        if (mode == 1)
        {
            rippleLeft.configure();
            rippleRight.configure();
        }
    }

    // Recomputed here as well, so that two threads calling applyAll at once cannot leave a stale
    // mix of old and new values behind.
    applyAll();
    width.setTargetValue (widthTarget.load());
    rippleLeft.setRippleLevel (rippleLevelTarget.load());
    rippleRight.setRippleLevel (rippleLevelTarget.load());
}

// Restarts the dropout state: a drop under way is abandoned and the gain jumps to 1. The random
// wait is left as it was. The rates depend on the sample rate, so this has to run again whenever
// that changes.
void DropoutAndVolumeProcessor::setDropoutMode (DropoutMode mode)
{
    dropoutMode = mode;
    inDropout = false;
    gain = 1.0;
    holdSamples = 0.0;

    const auto fs = sampleRate;
    switch (mode)
    {
        case Instant:
            // Rates are per step of processDropoutsAndModulations, which runs once per channel and
            // frame. At 48 kHz this one is 1/1440.
            dropRate = 1.0 / (0.03 * fs);
            riseRate = 1.0 / (0.06 * fs);
            break;
        case Gradual:
            // Exponential factors instead of linear rates: a time constant of 0.2 s for the fall
            // and 0.7 s for the return.
            attackCoefficient = std::exp (-1.0 / (0.2 * fs));
            releaseCoefficient = std::exp (-1.0 / (0.7 * fs));
            break;
        case ShortDropLongRise:
            dropRate = 1.0 / (0.05 * fs);
            riseRate = 1.0 / (0.6 * fs);
            break;
        case LongDropShortRise:
            dropRate = 1.0 / (0.5 * fs);
            riseRate = 1.0 / (0.1 * fs);
            break;
    }
}

// Draws the random wait before the next dropout. At level 1 the ranges are 1.2 to 6 s for Instant,
// 4.8 to 8 s for Gradual, 3 to 6 s for ShortDropLongRise and 5 to 10 s for LongDropShortRise. They
// are counted in channel steps, so stereo uses them up in half as many frames.
void DropoutAndVolumeProcessor::calculateWaitTimeBeforeDropout (DropoutMode mode)
{
    const auto level = effectiveDropoutLevel.load();
    const auto r = random.nextFloat();
    float seconds = 0.0f;
    switch (mode)
    {
        case Instant:           seconds = 1.2f + 4.8f * r; break;
        case Gradual:           seconds = (10.0f - 2.0f * level) * (0.6f + 0.4f * r); break;
        case ShortDropLongRise: seconds = (level + 5.0f) * (0.5f + 0.5f * r); break;
        case LongDropShortRise: seconds = (6.0f * level + 4.0f) * (0.5f + 0.5f * r); break;
    }
    waitSamples = (int) (seconds * (float) sampleRate);
}

void DropoutAndVolumeProcessor::prepare (double newSampleRate)
{
    // A zero, negative or non-finite rate is refused and the previous one kept, because the rates
    // below divide by it.
    if (newSampleRate > 0.0 && std::isfinite (newSampleRate))
        sampleRate = newSampleRate;

    rippleLeft.prepare (sampleRate);
    rippleRight.prepare (sampleRate);
    driftLeft.prepare (sampleRate);
    driftRight.prepare (sampleRate);

    // Comes after the four prepare calls because a pending ripple switch runs configure, which
    // needs their new sample rate. It also sets the levels that the wait and the snaps below read.
    applyPendingSettings();
    // Called even when no mode request was pending, since the rates must follow the new sample
    // rate.
    setDropoutMode (dropoutMode);
    calculateWaitTimeBeforeDropout (dropoutMode);

    // reset lands on the target that applyPendingSettings has just set, so playback does not begin
    // with a width ramp.
    width.reset (sampleRate, 0.05);
    rippleLeft.level.setCurrentAndTargetValue (rippleLevelTarget.load());
    rippleRight.level.setCurrentAndTargetValue (rippleLevelTarget.load());
    // Makes the next block on the grid align itself afresh.
    wasPlaying = false;
}

// Takes the host's state for the coming block. Unusable tempos or positions leave the last good
// value in place. processBlock does not advance ppq itself, so a position that is not renewed
// would have the same span of the grid searched again.
void DropoutAndVolumeProcessor::setTransport (bool isPlaying, double tempo, double ppqPosition)
{
    hostPlaying = isPlaying;
    if (isUsableTempo (tempo))
        bpm = tempo;
    if (std::isfinite (ppqPosition))
        ppq = ppqPosition;
}

// Finds the frames of this block at which the host's position crosses a line of the chosen note
// grid. A start, a jump or a loop re-aligns to the grid without a dropout unless the position
// sits exactly on a line.
void DropoutAndVolumeProcessor::findGridHits (int numSamples)
{
    numGridHits = 0;
    // Indexed without a check: parameterChanged has already limited the setting to the table.
    const auto noteLength = TapeStop::stopTimeSyncIntervals[(size_t) syncInterval.load()];
    const auto samplesPerQuarter = 60.0 / bpm * sampleRate;
    const auto gridPosition = ppq / noteLength;
    constexpr double tolerance = 1.0e-9;

    const auto current = (juce::int64) std::floor (gridPosition + tolerance);
    if (! wasPlaying || lastGridIndex > current || lastGridIndex < current - 1)
        lastGridIndex = (juce::int64) std::ceil (gridPosition - tolerance) - 1;

    for (auto line = lastGridIndex + 1; numGridHits < maxGridHits; ++line)
    {
        const auto offset = ((double) line * noteLength - ppq) * samplesPerQuarter;
        // The small allowance keeps rounding noise just above a whole frame from pushing the hit
        // one frame later. A line slightly behind the block start counts as frame 0.
        const auto frame = juce::jmax (0, (int) std::ceil (offset - 1.0e-6));
        // A line beyond the block is not recorded in lastGridIndex, so a later block finds it.
        // Hits come out in ascending order, which the nextHit walk relies on.
        if (frame >= numSamples)
            break;
        gridHits[numGridHits++] = frame;
        lastGridIndex = line;
    }
}

void DropoutAndVolumeProcessor::startDropout (float level)
{
    inDropout = true;
    const auto depth = level * (0.5f + 0.5f * random.nextFloat());
    // Stronger levels drop deeper. At level 0.5 with a random draw of 0.5, depth is 0.375 and the
    // target 1 - 0.375 - 0.1 = 0.525. At level 1 it runs from 0.3 down to 0, where the clamp keeps
    // the gain from turning negative.
    dropTarget = juce::jlimit (0.0, 1.0, 1.0 - (double) depth - 0.2 * (double) level);
    // The next wait starts counting now, during this dropout. If it runs out first, the next
    // dropout starts once this one has ended.
    calculateWaitTimeBeforeDropout (dropoutMode);
}

// Processes in place; a null right pointer means mono. With no left channel or no frames it
// returns before taking settings, so requests stay pending.
void DropoutAndVolumeProcessor::processBlock (float* left, float* right, int numSamples)
{
    if (left == nullptr || numSamples <= 0)
        return;

    applyPendingSettings();

    // While the switch is on, each block start aims for silence again and renews the random wait,
    // so a random dropout does not follow directly on release.
    if (manualDropout.load())
    {
        dropTarget = 0.0;
        inDropout = true;
        calculateWaitTimeBeforeDropout (dropoutMode);
    }

    gridActive = syncToBpm.load() && hostPlaying;
    if (gridActive)
        findGridHits (numSamples);
    // Follows gridActive rather than the transport alone, so turning tempo sync on during playback
    // re-aligns the grid as well.
    wasPlaying = gridActive;

    // Other threads may move the level mid-block; it is taken once, like the other settings.
    const auto level = effectiveDropoutLevel.load (std::memory_order_relaxed);
    const auto depthLeft = driftLeft.depth.load();
    const auto depthRight = driftRight.depth.load();
    // Lives across the stretches of the block, so each grid hit is passed once.
    int nextHit = 0;

    for (int start = 0; start < numSamples; start += framesPerStretch)
    {
        const auto n = juce::jmin (framesPerStretch, numSamples - start);

        // Drift, ripple and width never look at the dropout state, so each can run ahead over
        // the stretch on its own.
        driftLeft.fillGains (driftGainsLeft, n, depthLeft);
        driftRight.fillGains (driftGainsRight, n, depthRight);
        if (driftLeft.mode != 0)
        {
            for (int i = 0; i < n; ++i)
                rippleGainsLeft[i] = rippleLeft.getRippleValue();
            for (int i = 0; i < n; ++i)
                rippleGainsRight[i] = rippleRight.getRippleValue();
        }
        else
        {
            std::fill (rippleGainsLeft, rippleGainsLeft + n, 1.0f);
            std::fill (rippleGainsRight, rippleGainsRight + n, 1.0f);
        }
        // Clamped so that the blend stays between the centre factor and the channel's own.
        for (int i = 0; i < n; ++i)
            widths[i] = juce::jlimit (0.0f, 1.0f, width.getNextValue());

        // Grid hits are counted from the block start but the scratch arrays from the stretch
        // start; this offset links the two.
        stretchStart = start;
        processFrames (left + start, right != nullptr ? right + start : nullptr, n, level, nextHit);
    }
    gridHitPending = false;
}

// How many frames from firstFrame on (within the stretch) leave the dropout state exactly as it
// is: no dropout under way, the gain resting at 1 and none able to start. The long-drop
// character's gain never rests (it trembles around 1), so it has none.
int DropoutAndVolumeProcessor::framesAtRest (int firstFrame, int numFrames, int stepsPerFrame, float level,
                                             int& nextHit) const noexcept
{
    if (inDropout || gain != 1.0 || dropoutMode == LongDropShortRise)
        return 0;

    auto frames = numFrames - firstFrame;
    // With no level nothing can start a dropout, so the rest of the stretch is free.
    if (! (level > 0.0f))
        return frames;

    if (gridActive)
    {
        // Hits already behind are skipped, and the run stops just before the next one, so that
        // frame takes the single-frame path and can start its dropout.
        const auto frame = stretchStart + firstFrame;
        while (nextHit < numGridHits && gridHits[nextHit] < frame)
            ++nextHit;
        if (nextHit < numGridHits)
            frames = juce::jmin (frames, gridHits[nextHit] - frame);
        return frames;
    }

    // Every step counts the wait down; the one that reaches 0 starts a dropout.
    return juce::jmax (0, juce::jmin (frames, (waitSamples - 1) / stepsPerFrame));
}

// Alternates between two paths: runs in which the dropout state cannot change are scaled in one
// go, and the other frames step through the state machine singly. Both must yield the same samples
// and the same wait count.
void DropoutAndVolumeProcessor::processFrames (float* left, float* right, int numFrames, float level,
                                               int& nextHit) noexcept
{
    const auto stepsPerFrame = right != nullptr ? 2 : 1;

    for (int i = 0; i < numFrames;)
    {
        if (const auto rest = framesAtRest (i, numFrames, stepsPerFrame, level, nextHit); rest > 0)
        {
            // The gain is exactly 1 throughout, so the product with it drops out bit for bit.
            const auto scaled = [] (float sample, float factor) {
                return std::isfinite (sample) ? sample * factor : 0.0f;
            };
            const auto end = i + rest;
            int k = i;
            if constexpr (Lanes::vectorised)
            {
                // Four frames at a time, with the scalar loop's operations in its order.
                using Lanes::Float4;
                const auto half = Float4::all (0.5f);
                const auto scaled4 = [] (float* samples, Float4 factor) {
                    const auto x = Float4::load (samples);
                    // Lanes whose input was NaN or infinite are cleared to 0, as in the scalar
                    // version.
                    Lanes::andNot (Lanes::nonFinite (x), x * factor).store (samples);
                };
                for (; k + 4 <= end; k += 4)
                {
                    const auto dL = Float4::load (driftGainsLeft + k), dR = Float4::load (driftGainsRight + k);
                    const auto rL = Float4::load (rippleGainsLeft + k), rR = Float4::load (rippleGainsRight + k);
                    const auto factorCentre = ((dL + dR) * half) * ((rL + rR) * half);
                    const auto w = Float4::load (widths + k);
                    // Width 0 gives both channels the centre factor, width 1 gives each its own.
                    // With drifts of 0.8 and 0.6, no ripple and width 0.5, the centre is 0.7 and
                    // the channels get 0.75 and 0.65.
                    const auto towards = [&] (Float4 factor) { return factorCentre + w * (factor - factorCentre); };
                    scaled4 (left + k, towards (dL * rL));
                    if (right != nullptr)
                        scaled4 (right + k, towards (dR * rR));
                }
            }
            for (; k < end; ++k)
            {
                const auto dL = driftGainsLeft[k], dR = driftGainsRight[k];
                const auto rL = rippleGainsLeft[k], rR = rippleGainsRight[k];
                const auto factorLeft = dL * rL;
                const auto factorRight = dR * rR;
                const auto factorCentre = ((dL + dR) * 0.5f) * ((rL + rR) * 0.5f);
                const auto w = widths[k];
                left[k] = scaled (left[k], factorCentre + w * (factorLeft - factorCentre));
                if (right != nullptr)
                    right[k] = scaled (right[k], factorCentre + w * (factorRight - factorCentre));
            }

            // Catches up on the steps the run skipped. With 101 steps left in stereo, framesAtRest
            // allows 50 frames, leaving 1, and the next single step starts the dropout. With no
            // level the run may be longer than the wait, hence the floor at 0.
            if (! gridActive && waitSamples > 0)
                waitSamples = juce::jmax (0, waitSamples - rest * stepsPerFrame);
            i += rest;
            continue;
        }

        const auto dL = driftGainsLeft[i], dR = driftGainsRight[i];
        const auto rL = rippleGainsLeft[i], rR = rippleGainsRight[i];
        const auto g = (float) gain;
        const auto factorLeft = dL * g * rL;
        const auto factorRight = dR * g * rR;
        const auto factorCentre = ((dL + dR) * 0.5f) * g * ((rL + rR) * 0.5f);
        const auto w = widths[i];

        const auto frame = stretchStart + i;
        // The flag is true just for the frame a hit falls on. Both channels see it, but the left
        // one has then already set inDropout, so the right cannot start a second dropout.
        gridHitPending = false;
        while (nextHit < numGridHits && gridHits[nextHit] <= frame)
        {
            gridHitPending = gridHits[nextHit] == frame;
            ++nextHit;
        }

        processDropoutsAndModulations (left, i, factorCentre + w * (factorLeft - factorCentre), level);
        if (right != nullptr)
            processDropoutsAndModulations (right, i, factorCentre + w * (factorRight - factorCentre), level);
        ++i;
    }
}

// Forced inline: it runs twice per frame, and a call costs more than its common path.
[[gnu::always_inline]] inline void DropoutAndVolumeProcessor::processDropoutsAndModulations (float* samples, int index,
                                                                                          float factor, float level) noexcept
{
    if (gridActive)
    {
        // On the tempo grid the lines take the place of the random waits.
        if (gridHitPending && level > 0.0f && ! inDropout)
            startDropout (level);
    }
    else
    {
        bool waiting = false;
        // The step that takes the count to 0 no longer waits. A wait that ran out while the level
        // was 0 therefore starts a dropout as soon as the level rises.
        if (waitSamples > 0)
            waiting = --waitSamples > 0;
        if (! waiting && level > 0.0f && ! inDropout)
            startDropout (level);
    }

    // Read after the start check, so a new dropout already moves the gain in this step.
    const auto goal = inDropout ? dropTarget : 1.0;
    const auto diff = goal - gain;
    const auto rate = inDropout ? dropRate : riseRate;
    const auto sign = diff > 0.0 ? 1.0 : -1.0;

    switch (dropoutMode)
    {
        // Moves fast while far from the goal and slows on arrival. The root of the distance
        // shrinks by about half the rate per step, so at a rate of 1/1440 a full fall from 1 to 0
        // takes about 2880 steps.
        case Instant:
        case ShortDropLongRise:
            gain += sign * std::sqrt (std::abs (diff)) * rate;
            break;
        // The opposite shape: slow at a distance of 1 and fastest near the goal. The added 0.0001
        // gives at least a hundredth of the rate, without which a full drop would never leave 1.
        case LongDropShortRise:
            // The gain can rest a hair above 1, which puts |diff| just over 1 for a drop to 0; the
            // root must stay real and keep moving.
            gain += sign * std::sqrt (juce::jmax (0.0, 1.0 - std::abs (diff)) + 0.0001) * rate;
            break;
        case Gradual:
            if (! inDropout)
            {
                gain += (1.0 - gain) * (1.0 - releaseCoefficient);
                // An exponential approach does not arrive in finite steps, so it snaps. Only a
                // gain of exactly 1 lets framesAtRest use the fast path.
                if (std::abs (gain - 1.0) < 0.0005)
                    gain = 1.0;
            }
            else if (holdSamples > 0.0)
            {
                // Holds the bottom for a tenth of the sample rate in steps, 4800 at 48 kHz, then
                // releases; the rise begins on the next step.
                holdSamples -= 1.0;
                gain = dropTarget;
                if (holdSamples <= 0.0)
                {
                    inDropout = false;
                    dropTarget = 1.0;
                }
            }
            else
            {
                gain += (dropTarget - gain) * (1.0 - attackCoefficient);
                // A full drop gets this close after about 7.6 time constants; the snap then starts
                // the hold.
                if (std::abs (gain - dropTarget) < 0.0005)
                {
                    gain = dropTarget;
                    holdSamples = 0.1 * sampleRate;
                }
            }
            break;
    }

    // These modes have no hold and turn round on reaching the target. Gradual is left out because
    // its own hold must run down first.
    if (dropoutMode != Gradual && inDropout && std::abs (gain - dropTarget) < 0.0005)
    {
        inDropout = false;
        dropTarget = 1.0;
    }

    const auto sample = samples[index];
    // A non-finite input sample becomes silence; the gain state does not depend on the audio, so
    // it cannot be spoiled by one.
    samples[index] = std::isfinite (sample) ? sample * (float) gain * factor : 0.0f;
}

// Pushes the current parameter values through parameterChanged by hand, so the processor matches
// them before any listener has fired. The modes become requests that the next applyPendingSettings
// carries out.
void DropoutAndVolumeProcessor::bindParameters (juce::AudioProcessorValueTreeState& apvts)
{
    using namespace DropoutIDs;
    Binding::fillList (apvts, parameters,
                       { drift_and_ripple_modes, drift_and_ripple_level, width_level, dropout_modes, dropout_level,
                         dropout_SyncToBpm, dropout_interval, dropout_triggerManualDropout });

    // The drift-and-ripple pair is handed over twice on purpose: the switch configures the
    // ripples, which then need the level again.
    for (const auto& id : { drift_and_ripple_modes, drift_and_ripple_level, drift_and_ripple_modes,
                            drift_and_ripple_level, drift_and_ripple_level })
        parameterChanged (id, Binding::value (apvts, id));
    applyAll();
    parameterChanged (width_level, Binding::value (apvts, width_level));
    applyAll();
    parameterChanged (dropout_modes, Binding::value (apvts, dropout_modes));
    parameterChanged (dropout_level, Binding::value (apvts, dropout_level));
    applyAll();
    for (const auto& id : { dropout_SyncToBpm, dropout_interval, dropout_triggerManualDropout })
        parameterChanged (id, Binding::value (apvts, id));
}

// Registers for the same ids that bindParameters reads; one missing here would keep the value it
// had when bound.
void DropoutAndVolumeProcessor::registerListeners (juce::AudioProcessorValueTreeState& apvts)
{
    using namespace DropoutIDs;
    Binding::listen (apvts, *this,
                     { drift_and_ripple_modes, drift_and_ripple_level, width_level, dropout_modes, dropout_level,
                       dropout_SyncToBpm, dropout_interval, dropout_triggerManualDropout });
}
