// Small DSP toolkit shared by the bed and impulse-response synthesisers.
//
// Everything here is deterministic: the random source is our own PCG32, and
// Gaussian-ish values come from an Irwin-Hall sum rather than a library
// distribution, so the same seed gives the same samples on every toolchain
// that follows IEEE double arithmetic.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <vector>

namespace quillmoor::synth
{
using Buffer = std::vector<double>;

inline constexpr double twoPi = 2.0 * std::numbers::pi;

inline double dbToGain (double db) { return std::pow (10.0, db / 20.0); }

// PCG32 (XSH-RR). Small, fast and statistically good enough for audio noise.
class Rng
{
public:
    explicit Rng (std::uint64_t seed, std::uint64_t stream = 0x2545f4914f6cdd1dULL)
        : inc ((stream << 1u) | 1u)
    {
        next();
        state += seed;
        next();
    }

    std::uint32_t next()
    {
        const auto old = state;
        state = old * 6364136223846793005ULL + inc;
        const auto xorShifted = static_cast<std::uint32_t> (((old >> 18u) ^ old) >> 27u);
        const auto rot = static_cast<std::uint32_t> (old >> 59u);
        return (xorShifted >> rot) | (xorShifted << ((32u - rot) & 31u));
    }

    // [0, 1)
    double uniform() { return next() * (1.0 / 4294967296.0); }
    double range (double lo, double hi) { return lo + (hi - lo) * uniform(); }
    double bipolar() { return 2.0 * uniform() - 1.0; }
    bool chance (double p) { return uniform() < p; }
    double sign() { return chance (0.5) ? -1.0 : 1.0; }
    int below (int n) { return static_cast<int> (uniform() * n); }

    // Unit-variance, bounded (|x| < 3.47) approximation of a Gaussian. The
    // bounded tails keep noise beds free of freak peaks.
    double gauss()
    {
        const double sum = bipolar() + bipolar() + bipolar() + bipolar();
        return sum * 0.8660254037844386;
    }

    // Log-uniform value, handy for event amplitudes and durations.
    double logRange (double lo, double hi) { return lo * std::pow (hi / lo, uniform()); }

private:
    std::uint64_t state = 0;
    std::uint64_t inc;
};

// RBJ-cookbook biquad, transposed direct form II in double precision.
class Biquad
{
public:
    static Biquad lowPass (double fs, double f, double q = std::numbers::sqrt2 / 2.0)
    {
        const auto [w, cw, alpha] = prewarp (fs, f, q);
        (void) w;
        return normalised ((1 - cw) / 2, 1 - cw, (1 - cw) / 2, 1 + alpha, -2 * cw, 1 - alpha);
    }

    static Biquad highPass (double fs, double f, double q = std::numbers::sqrt2 / 2.0)
    {
        const auto [w, cw, alpha] = prewarp (fs, f, q);
        (void) w;
        return normalised ((1 + cw) / 2, -(1 + cw), (1 + cw) / 2, 1 + alpha, -2 * cw, 1 - alpha);
    }

    // Unity gain at the centre frequency.
    static Biquad bandPass (double fs, double f, double q)
    {
        const auto [w, cw, alpha] = prewarp (fs, f, q);
        (void) w;
        return normalised (alpha, 0, -alpha, 1 + alpha, -2 * cw, 1 - alpha);
    }

    static Biquad peak (double fs, double f, double q, double gainDb)
    {
        const auto [w, cw, alpha] = prewarp (fs, f, q);
        (void) w;
        const double a = std::pow (10.0, gainDb / 40.0);
        return normalised (1 + alpha * a, -2 * cw, 1 - alpha * a, 1 + alpha / a, -2 * cw, 1 - alpha / a);
    }

    static Biquad highShelf (double fs, double f, double gainDb)
    {
        const auto [w, cw, alpha] = prewarp (fs, f, std::numbers::sqrt2 / 2.0);
        (void) w;
        const double a = std::pow (10.0, gainDb / 40.0);
        const double s = 2 * std::sqrt (a) * alpha;
        return normalised (a * ((a + 1) + (a - 1) * cw + s),
                           -2 * a * ((a - 1) + (a + 1) * cw),
                           a * ((a + 1) + (a - 1) * cw - s),
                           (a + 1) - (a - 1) * cw + s,
                           2 * ((a - 1) - (a + 1) * cw),
                           (a + 1) - (a - 1) * cw - s);
    }

    static Biquad lowShelf (double fs, double f, double gainDb)
    {
        const auto [w, cw, alpha] = prewarp (fs, f, std::numbers::sqrt2 / 2.0);
        (void) w;
        const double a = std::pow (10.0, gainDb / 40.0);
        const double s = 2 * std::sqrt (a) * alpha;
        return normalised (a * ((a + 1) - (a - 1) * cw + s),
                           2 * a * ((a - 1) - (a + 1) * cw),
                           a * ((a + 1) - (a - 1) * cw - s),
                           (a + 1) + (a - 1) * cw + s,
                           -2 * ((a - 1) + (a + 1) * cw),
                           (a + 1) + (a - 1) * cw - s);
    }

    double process (double x)
    {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }

    void reset() { z1 = z2 = 0.0; }

private:
    struct Warped { double w, cw, alpha; };

    static Warped prewarp (double fs, double f, double q)
    {
        const double w = twoPi * f / fs;
        return { w, std::cos (w), std::sin (w) / (2.0 * q) };
    }

    static Biquad normalised (double nb0, double nb1, double nb2, double na0, double na1, double na2)
    {
        Biquad b;
        b.b0 = nb0 / na0;
        b.b1 = nb1 / na0;
        b.b2 = nb2 / na0;
        b.a1 = na1 / na0;
        b.a2 = na2 / na0;
        return b;
    }

    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double z1 = 0, z2 = 0;
};

// First-order sections, for gentle tilts and leaky integration.
class OnePole
{
public:
    static OnePole lowPass (double fs, double f)
    {
        OnePole p;
        p.pole = std::exp (-twoPi * f / fs);
        p.isHighPass = false;
        return p;
    }

    static OnePole highPass (double fs, double f)
    {
        OnePole p = lowPass (fs, f);
        p.isHighPass = true;
        return p;
    }

    double process (double x)
    {
        lp = (1.0 - pole) * x + pole * lp;
        return isHighPass ? x - lp : lp;
    }

private:
    double pole = 0.0, lp = 0.0;
    bool isHighPass = false;
};

// A serial chain of biquads.
class Chain
{
public:
    Chain() = default;
    Chain (std::initializer_list<Biquad> stages) : sections (stages) {}

    Chain& add (const Biquad& b) { sections.push_back (b); return *this; }

    double process (double x)
    {
        for (auto& s : sections)
            x = s.process (x);
        return x;
    }

private:
    std::vector<Biquad> sections;
};

// Runs a stateful per-sample process over a loop as if the loop had already
// been playing for `warmPasses` repetitions, so the output is (to far below
// one LSB) the periodic steady state: the end of the loop flows straight into
// its start, with no seam and no start-up transient.
template <typename Process>
Buffer processCircular (const Buffer& in, Process&& process, int warmPasses = 2)
{
    for (int pass = 0; pass < warmPasses; ++pass)
        for (double x : in)
            (void) process (x);

    Buffer out (in.size());
    for (std::size_t i = 0; i < in.size(); ++i)
        out[i] = process (in[i]);
    return out;
}

inline Buffer filterCircular (const Buffer& in, Chain chain, int warmPasses = 2)
{
    return processCircular (in, [&chain] (double x) { return chain.process (x); }, warmPasses);
}

inline Buffer gaussNoise (std::size_t n, Rng& rng)
{
    Buffer b (n);
    for (auto& x : b)
        x = rng.gauss();
    return b;
}

// Phase of a sinusoid that completes exactly `cycles` periods per loop;
// computed from integers so it never drifts and always closes the loop.
inline double loopPhase (std::int64_t cycles, std::size_t index, std::size_t length)
{
    const auto n = static_cast<std::int64_t> (length);
    const auto k = ((cycles % n) * static_cast<std::int64_t> (index)) % n;
    return twoPi * static_cast<double> (k) / static_cast<double> (n);
}

// Nearest frequency that fits a whole number of cycles into the loop.
inline std::int64_t loopCycles (double freqHz, double fs, std::size_t length)
{
    return std::max<std::int64_t> (1, std::llround (freqHz * static_cast<double> (length) / fs));
}

inline void addTone (Buffer& b, double fs, double freqHz, double amplitude, double phase = 0.0)
{
    const auto k = loopCycles (freqHz, fs, b.size());
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] += amplitude * std::sin (loopPhase (k, i, b.size()) + phase);
}

// Smooth random wandering in [-1, 1] that is periodic over the loop: a sum of
// sinusoids with whole cycle counts between minCycles and maxCycles, with
// amplitudes falling as 1/k^tilt so the slow components dominate.
inline Buffer loopWander (std::size_t length, Rng& rng, int minCycles, int maxCycles, double tilt = 1.0)
{
    Buffer w (length, 0.0);
    for (int k = minCycles; k <= maxCycles; ++k)
    {
        const double amp = rng.range (0.4, 1.0) / std::pow (static_cast<double> (k), tilt);
        const double ph = rng.range (0.0, twoPi);
        for (std::size_t i = 0; i < length; ++i)
            w[i] += amp * std::sin (loopPhase (k, i, length) + ph);
    }

    double peak = 1e-12;
    for (double x : w)
        peak = std::max (peak, std::abs (x));
    for (auto& x : w)
        x /= peak;
    return w;
}

// Adds a short event into the loop, wrapping past the end back to the start.
inline void addWrapped (Buffer& b, std::size_t start, const Buffer& event, double gain)
{
    const std::size_t n = b.size();
    for (std::size_t i = 0; i < event.size(); ++i)
        b[(start + i) % n] += gain * event[i];
}

inline double rms (const Buffer& b)
{
    double acc = 0.0;
    for (double x : b)
        acc += x * x;
    return b.empty() ? 0.0 : std::sqrt (acc / static_cast<double> (b.size()));
}

inline void scaleTo (Buffer& b, double rmsDb)
{
    const double r = rms (b);
    if (r <= 0.0)
        return;
    const double g = dbToGain (rmsDb) / r;
    for (auto& x : b)
        x *= g;
}

inline void mixInto (Buffer& dst, const Buffer& src, double gain = 1.0)
{
    for (std::size_t i = 0; i < dst.size() && i < src.size(); ++i)
        dst[i] += gain * src[i];
}

} // namespace quillmoor::synth
