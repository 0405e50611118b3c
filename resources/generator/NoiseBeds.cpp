// Looping noise beds.
//
// Every bed is built as a circular signal: filters run in their periodic
// steady state (processCircular), short events wrap around the loop end,
// and every tone or modulation completes a whole number of cycles per loop.
// The last frame of the period therefore leads into its first exactly as
// any frame leads into the next, and no crossfade is needed.
//
// The player does not rejoin at frame 0, though: after the first pass it
// resumes 50 ms into the file. So the file holds one period followed by the
// period's first 50 ms again; its last frame then leads into the frame
// where the player resumes exactly as the period's end leads into its start.
//
// Loop lengths are chosen to keep the decoded footprint small (the plug-in
// holds each bed twice as 32-bit float) while letting rhythmic material fit:
// a vinyl loop is one revolution at 45 rpm, a gramophone loop two
// revolutions at 78 rpm, a projector loop a whole number of film frames.
#include "ResourceCatalogue.h"
#include "SynthParts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace quillmoor::synth
{
namespace
{
constexpr double bedCeilingDb = -1.5;
constexpr double pi = std::numbers::pi;

struct Loop
{
    double fs;
    std::size_t n;
    int channels;

    double seconds() const { return static_cast<double> (n) / fs; }
    std::size_t count (double perSecond) const { return static_cast<std::size_t> (std::llround (perSecond * seconds())); }
};

std::size_t framesFor (double fs, double seconds) { return static_cast<std::size_t> (std::llround (fs * seconds)); }

// Where the player resumes each later pass. Written as the player computes
// it, so rounding can never put the two a frame apart.
std::size_t resumeFrame (double fs) { return static_cast<std::size_t> (static_cast<int> (0.05 * fs)); }

void appendOpening (std::vector<Buffer>& chans, std::size_t frames)
{
    for (auto& c : chans)
    {
        const auto period = c.size();
        c.resize (period + frames);
        std::copy_n (c.begin(), frames, c.begin() + static_cast<std::ptrdiff_t> (period));
    }
}

// Noise per channel, partly shared between channels (commonShare = 1 is mono).
std::vector<Buffer> noiseChannels (const Loop& loop, Rng& rng, double commonShare, const Chain& chain)
{
    const double c = std::sqrt (commonShare), s = std::sqrt (1.0 - commonShare);
    const auto common = gaussNoise (loop.n, rng);
    std::vector<Buffer> out;
    for (int ch = 0; ch < loop.channels; ++ch)
    {
        auto own = gaussNoise (loop.n, rng);
        for (std::size_t i = 0; i < loop.n; ++i)
            own[i] = c * common[i] + s * own[i];
        out.push_back (filterCircular (own, chain));
    }
    return out;
}

void applyLevelWander (Buffer& b, const Buffer& wander, double depthDb)
{
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] *= dbToGain (depthDb * wander[i]);
}

void scaleAllTo (std::vector<Buffer>& chans, double rmsDb)
{
    double acc = 0.0;
    std::size_t count = 0;
    for (const auto& c : chans)
    {
        for (double x : c)
            acc += x * x;
        count += c.size();
    }
    if (acc <= 0.0)
        return;
    const double g = dbToGain (rmsDb) / std::sqrt (acc / static_cast<double> (count));
    for (auto& c : chans)
        for (auto& x : c)
            x *= g;
}

void scaleAllToPeak (std::vector<Buffer>& chans, double peak)
{
    double p = 1e-12;
    for (const auto& c : chans)
        for (double x : c)
            p = std::max (p, std::abs (x));
    for (auto& c : chans)
        for (auto& x : c)
            x *= peak / p;
}

void mixAll (std::vector<Buffer>& dst, const std::vector<Buffer>& src, double gain = 1.0)
{
    for (std::size_t c = 0; c < dst.size(); ++c)
        mixInto (dst[c], src[c % src.size()], gain);
}

std::vector<Buffer> silence (const Loop& loop) { return std::vector<Buffer> (static_cast<std::size_t> (loop.channels), Buffer (loop.n, 0.0)); }

std::vector<Buffer> filterAll (const std::vector<Buffer>& chans, const Chain& chain)
{
    std::vector<Buffer> out;
    for (const auto& c : chans)
        out.push_back (filterCircular (c, chain));
    return out;
}

// Places an event in the stereo field. Some events sit hard on one side (a
// nick in one groove wall, a drop landing near one microphone), the rest
// spread around the centre; a share arrive with opposite polarity in the two
// channels, as vertical groove damage does.
void placeEvent (std::vector<Buffer>& chans, Rng& rng, std::size_t pos, const Buffer& ev, double amp,
                 double oneSidedShare, double flipShare)
{
    if (chans.size() == 1)
    {
        addWrapped (chans[0], pos, ev, amp);
        return;
    }

    double theta;
    if (rng.chance (oneSidedShare))
        theta = rng.chance (0.5) ? rng.range (0.0, 0.3) : rng.range (pi / 2 - 0.3, pi / 2);
    else
        theta = rng.range (pi / 4 - 0.5, pi / 4 + 0.5);

    const double flip = rng.chance (flipShare) ? -1.0 : 1.0;
    addWrapped (chans[0], pos, ev, amp * std::cos (theta) * std::numbers::sqrt2);
    addWrapped (chans[1], pos, ev, flip * amp * std::sin (theta) * std::numbers::sqrt2);
}

// Exponentially decaying sinusoid starting at `phase`: a non-zero start
// value gives the sharp leading edge of a click.
Buffer dampedSine (double fs, double freq, double tau, double phase, double lengthInTaus = 7.0)
{
    const auto len = std::max<std::size_t> (4, static_cast<std::size_t> (tau * lengthInTaus * fs));
    Buffer e (len);
    for (std::size_t i = 0; i < len; ++i)
    {
        const double t = static_cast<double> (i) / fs;
        e[i] = std::exp (-t / tau) * std::sin (twoPi * freq * t + phase);
    }
    return e;
}

// Amplitude from a power law: most events are small, a few are large.
double powerLawAmp (Rng& rng, double minAmp, double maxAmp, double alpha)
{
    return std::min (maxAmp, minAmp * std::pow (1.0 - rng.uniform(), -1.0 / alpha));
}

//==============================================================================
// Vinyl

struct VinylRecipe
{
    double surfaceDb, surfaceLowPassHz;
    double microTicksPerSecond;
    double ticksPerSecond, tickMin, tickMax, tickAlpha, popShare;
    double rumbleDb;   // below -150 means none
    int bigPops;       // per revolution, i.e. per loop
};

Buffer vinylTick (double fs, Rng& rng)
{
    return dampedSine (fs, rng.range (2500.0, 9000.0), rng.logRange (0.05e-3, 0.3e-3), rng.range (0.8, 2.3));
}

Buffer vinylPop (double fs, Rng& rng)
{
    auto body = dampedSine (fs, rng.range (250.0, 1100.0), rng.logRange (0.5e-3, 2.0e-3), rng.range (0.3, 1.3));
    mixInto (body, vinylTick (fs, rng), 0.5);
    return body;
}

Buffer bigPop (double fs, Rng& rng)
{
    auto thump = dampedSine (fs, rng.range (90.0, 180.0), rng.logRange (3e-3, 6e-3), rng.range (0.4, 0.9), 6.0);
    mixInto (thump, vinylTick (fs, rng), 0.8);
    const auto bounce = dampedSine (fs, rng.range (400.0, 900.0), 1e-3, 1.0);
    addWrapped (thump, static_cast<std::size_t> (rng.range (1.5e-3, 3e-3) * fs) % thump.size(), bounce, 0.3);
    return thump;
}

std::vector<Buffer> vinyl (const Loop& loop, Rng& rng, const VinylRecipe& v)
{
    const double fs = loop.fs;
    auto out = noiseChannels (loop, rng, 0.5,
                              Chain { Biquad::highPass (fs, 120.0), Biquad::peak (fs, 2500.0, 0.8, 4.0),
                                      Biquad::lowPass (fs, v.surfaceLowPassHz) });
    scaleAllTo (out, v.surfaceDb);
    // The loop is one revolution, so the surface swells in step with it.
    const auto swell = loopWander (loop.n, rng, 1, 3);
    for (auto& c : out)
        applyLevelWander (c, swell, 1.5);

    // Real surface noise is grainy rather than smooth: a fine fizz of tiny
    // ticks just above the hiss, under the distinct crackles.
    auto crackle = silence (loop);
    const double surfaceRms = dbToGain (v.surfaceDb);
    for (std::size_t k = 0, count = loop.count (v.microTicksPerSecond); k < count; ++k)
    {
        const auto pos = static_cast<std::size_t> (rng.uniform() * static_cast<double> (loop.n));
        const auto ev = dampedSine (fs, rng.range (3000.0, 10000.0), rng.logRange (0.03e-3, 0.1e-3), rng.range (0.8, 2.3));
        placeEvent (crackle, rng, pos, ev, surfaceRms * rng.logRange (1.5, 5.0) * rng.sign(), 0.5, 0.3);
    }
    for (std::size_t k = 0, count = loop.count (v.ticksPerSecond); k < count; ++k)
    {
        const auto pos = static_cast<std::size_t> (rng.uniform() * static_cast<double> (loop.n));
        const double amp = powerLawAmp (rng, v.tickMin, v.tickMax, v.tickAlpha) * rng.sign();
        const auto ev = rng.chance (v.popShare) ? vinylPop (fs, rng) : vinylTick (fs, rng);
        placeEvent (crackle, rng, pos, ev, amp, 0.35, 0.25);
    }
    for (int k = 0; k < v.bigPops; ++k)
    {
        // Spread the scratches over the revolution, clear of each other.
        const double where = (k + rng.range (0.2, 0.8)) / v.bigPops;
        const auto pos = static_cast<std::size_t> (where * static_cast<double> (loop.n));
        placeEvent (crackle, rng, pos, bigPop (fs, rng), (k == 0 ? 0.5 : 0.3) * rng.sign(), 0.0, 0.0);
    }
    // Cartridge and stylus mass round off the very top of every click.
    mixAll (out, filterAll (crackle, Chain { Biquad::lowPass (fs, 15000.0, 0.6) }));

    if (v.rumbleDb > -150.0)
    {
        auto rumble = noiseChannels (loop, rng, 0.8,
                                     Chain { Biquad::lowPass (fs, 32.0), Biquad::lowPass (fs, 32.0),
                                             Biquad::highPass (fs, 12.0) });
        scaleAllTo (rumble, v.rumbleDb);
        mixAll (out, rumble);
    }
    return out;
}

//==============================================================================
// Tape and cassette hiss

std::vector<Buffer> tapeHiss (const Loop& loop, Rng& rng)
{
    const double fs = loop.fs;
    auto out = noiseChannels (loop, rng, 0.1,
                              Chain { Biquad::highPass (fs, 40.0), Biquad::highShelf (fs, 3000.0, 6.0),
                                      Biquad::peak (fs, 9000.0, 1.0, 2.0), Biquad::lowPass (fs, 17000.0) });
    scaleAllTo (out, -46.0);
    // Transport and bias drift: the same slow movement on both tracks.
    const auto drift = loopWander (loop.n, rng, 1, 4, 0.8);
    for (auto& c : out)
        applyLevelWander (c, drift, 0.6);
    return out;
}

struct CassetteRecipe
{
    double shelfHz, shelfDb, lowPassHz, presenceDb;
    double wobbleDb;
    double humHz, humDb; // humDb below -150 means none
};

std::vector<Buffer> cassette (const Loop& loop, Rng& rng, const CassetteRecipe& r)
{
    const double fs = loop.fs;
    // Narrower than open reel: the slower tape speed loses the top octave.
    auto out = noiseChannels (loop, rng, 1.0,
                              Chain { Biquad::highPass (fs, 60.0), Biquad::highShelf (fs, r.shelfHz, r.shelfDb),
                                      Biquad::peak (fs, 4500.0, 1.0, r.presenceDb),
                                      Biquad::lowPass (fs, r.lowPassHz, 0.75), Biquad::lowPass (fs, r.lowPassHz * 1.4, 0.6) });
    scaleAllTo (out, -42.0);
    // Uneven oxide and pinch-roller pressure make the hiss breathe a little.
    const auto wobble = loopWander (loop.n, rng, 1, 8, 0.7);
    for (auto& c : out)
        applyLevelWander (c, wobble, r.wobbleDb);

    if (r.humDb > -150.0)
    {
        // Motor hum: a fundamental with a strong second harmonic, slowly
        // pulsing as the motor regulates.
        Buffer hum (loop.n, 0.0);
        const std::array<double, 5> harmonicDb { 0.0, 2.0, -7.0, -10.0, -15.0 };
        for (std::size_t h = 0; h < harmonicDb.size(); ++h)
            addTone (hum, fs, r.humHz * static_cast<double> (h + 1), dbToGain (r.humDb + harmonicDb[h]), rng.range (0.0, twoPi));
        const auto pulse = loopWander (loop.n, rng, 2, 3);
        applyLevelWander (hum, pulse, 1.0);
        for (auto& c : out)
            mixInto (c, hum);
    }
    return out;
}

//==============================================================================
// VHS

struct VhsRecipe
{
    double hissDb, hissLowPassHz, hissCommonShare;
    double mainsHz, humDb;
    double buzzDb;          // field-rate pulse buzz, below -150 means none
    double lineHz, whineDb; // horizontal line whine
};

std::vector<Buffer> vhs (const Loop& loop, Rng& rng, const VhsRecipe& r)
{
    const double fs = loop.fs;
    auto out = noiseChannels (loop, rng, r.hissCommonShare,
                              Chain { Biquad::highPass (fs, 90.0), Biquad::peak (fs, 3500.0, 0.9, 3.0),
                                      Biquad::lowPass (fs, r.hissLowPassHz, 0.7), Biquad::lowPass (fs, r.hissLowPassHz * 1.25, 0.7) });
    scaleAllTo (out, r.hissDb);

    // Mains hum with the odd harmonics a little stronger: it reads as a
    // transformer buzz rather than a pure tone.
    Buffer hum (loop.n, 0.0);
    for (int h = 1; h <= 12; ++h)
    {
        const double db = r.humDb - 4.0 * std::log2 (static_cast<double> (h)) + (h % 2 == 1 && h > 1 ? 3.0 : 0.0);
        addTone (hum, fs, r.mainsHz * h, dbToGain (db), rng.range (0.0, twoPi));
    }

    Buffer buzz (loop.n, 0.0);
    if (r.buzzDb > -150.0)
    {
        // Vertical sync leaking into the audio track: one short pulse per
        // field, heard as a hard-edged buzz.
        const auto cycles = loopCycles (r.mainsHz, fs, loop.n);
        const auto width = static_cast<std::size_t> (1.2e-3 * fs);
        Buffer pulse (width);
        for (std::size_t i = 0; i < width; ++i)
            pulse[i] = 0.5 - 0.5 * std::cos (twoPi * static_cast<double> (i) / static_cast<double> (width));
        for (std::int64_t k = 0; k < cycles; ++k)
            addWrapped (buzz, static_cast<std::size_t> (k * static_cast<std::int64_t> (loop.n) / cycles), pulse, 1.0);
        buzz = filterCircular (buzz, Chain { Biquad::highPass (fs, 150.0), Biquad::lowPass (fs, 5000.0) });
        scaleTo (buzz, r.buzzDb);
    }

    Buffer whine (loop.n, 0.0);
    addTone (whine, fs, r.lineHz, dbToGain (r.whineDb));
    if (r.lineHz * 2.0 < fs / 2.0)
        addTone (whine, fs, r.lineHz * 2.0, dbToGain (r.whineDb - 12.0), 1.0);

    for (std::size_t c = 0; c < out.size(); ++c)
    {
        // Interference is common to both channels, though not equally strong.
        const double side = c == 0 ? 1.0 : 0.85;
        mixInto (out[c], hum, side);
        mixInto (out[c], buzz, side);
        mixInto (out[c], whine, 2.0 - side);
    }
    return out;
}

//==============================================================================
// Gramophone (shellac, acoustic-era bandwidth)

struct GramophoneRecipe
{
    double loHz, hiHz, surfaceDb, swishDb;
    double cracklePerSecond, crackleMax;
    double thumpAmp, thumpHz;
};

std::vector<Buffer> gramophone (const Loop& loop, Rng& rng, const GramophoneRecipe& r)
{
    const double fs = loop.fs;
    constexpr int revolutionsPerLoop = 2;

    // Two differently coloured surface noises; crossfading between them as
    // the disc turns gives the characteristic swish.
    auto band = [&] (double centre, double gainDb)
    {
        return Chain { Biquad::highPass (fs, r.loHz), Biquad::highPass (fs, r.loHz),
                       Biquad::lowPass (fs, r.hiHz), Biquad::lowPass (fs, r.hiHz),
                       Biquad::peak (fs, centre, 1.1, gainDb) };
    };
    auto dull = noiseChannels (loop, rng, 0.85, band (r.loHz * 4.0, 5.0));
    auto bright = noiseChannels (loop, rng, 0.85, band (r.hiHz * 0.6, 6.0));

    const auto slow = loopWander (loop.n, rng, revolutionsPerLoop, 6 * revolutionsPerLoop, 0.6);
    const auto grain = loopWander (loop.n, rng, 8, 40, 0.3);
    const double revPhase = rng.range (0.0, twoPi);

    auto out = silence (loop);
    for (std::size_t i = 0; i < loop.n; ++i)
    {
        const double rev = std::sin (loopPhase (revolutionsPerLoop, i, loop.n) + revPhase);
        const double mix = std::clamp (0.5 + 0.3 * rev + 0.2 * slow[i], 0.0, 1.0);
        const double level = dbToGain (r.swishDb * (0.7 * rev + 0.3 * slow[i]) + 1.2 * grain[i]);
        for (std::size_t c = 0; c < out.size(); ++c)
            out[c][i] = level * ((1.0 - mix) * dull[c][i] + mix * bright[c][i]);
    }
    scaleAllTo (out, r.surfaceDb);

    auto crackle = silence (loop);
    for (std::size_t k = 0, count = loop.count (r.cracklePerSecond); k < count; ++k)
    {
        const auto pos = static_cast<std::size_t> (rng.uniform() * static_cast<double> (loop.n));
        const auto ev = dampedSine (fs, rng.range (1200.0, 4500.0), rng.logRange (0.1e-3, 0.5e-3), rng.range (0.6, 2.4));
        placeEvent (crackle, rng, pos, ev, powerLawAmp (rng, r.crackleMax * 0.15, r.crackleMax, 1.1) * rng.sign(), 0.0, 0.0);
    }

    // Once per revolution: a warp or crack in the disc knocks the needle.
    for (int rev = 0; rev < revolutionsPerLoop; ++rev)
    {
        const double where = (rev + 0.3) / revolutionsPerLoop;
        const auto pos = static_cast<std::size_t> (where * static_cast<double> (loop.n));
        auto thump = dampedSine (fs, r.thumpHz, 6e-3, 0.3, 6.0);
        mixInto (thump, dampedSine (fs, r.thumpHz * 3.1, 1.2e-3, 1.2), 0.4);
        placeEvent (crackle, rng, pos, thump, r.thumpAmp * rng.range (0.9, 1.1), 0.0, 0.0);
    }
    // The acoustic pickup band-limits clicks exactly like the surface noise.
    crackle = filterAll (crackle, Chain { Biquad::highPass (fs, r.loHz * 0.5), Biquad::lowPass (fs, r.hiHz), Biquad::lowPass (fs, r.hiHz) });
    mixAll (out, crackle);
    return out;
}

//==============================================================================
// Radio

struct RadioRecipe
{
    double loHz, hiHz, hissDb, fadeDb;
    double burstsPerSecond, ticksPerSecond;
    struct Whistle { double hz, sweepHz, db; int sweepCycles; };
    std::array<Whistle, 2> whistles;
    double ghostDb; // faint distant station, below -150 means none
};

// Heterodyne whistle: a beat tone drifting slowly. The frequency deviation
// is a whole-cycle sinusoid, so the phase closes at the loop point.
Buffer whistle (const Loop& loop, double hz, double sweepHz, int sweepCycles, double amp)
{
    Buffer w (loop.n);
    const auto k = loopCycles (hz, loop.fs, loop.n);
    const double fm = sweepCycles / loop.seconds();
    const double index = sweepHz / fm;
    for (std::size_t i = 0; i < loop.n; ++i)
        w[i] = amp * std::sin (loopPhase (k, i, loop.n) + index * std::sin (loopPhase (sweepCycles, i, loop.n)));
    return w;
}

std::vector<Buffer> radio (const Loop& loop, Rng& rng, const RadioRecipe& r)
{
    const double fs = loop.fs;
    const Chain receiverBand { Biquad::highPass (fs, r.loHz), Biquad::highPass (fs, r.loHz), Biquad::lowPass (fs, r.hiHz),
                               Biquad::lowPass (fs, r.hiHz), Biquad::peak (fs, 1500.0, 0.7, 2.0) };

    // Everything passes through the same receiver, which is mono: the two
    // channels only differ by a trace of independent noise.
    Buffer hiss = filterCircular (gaussNoise (loop.n, rng), receiverBand);
    scaleTo (hiss, r.hissDb);

    // Atmospheric static: isolated ticks plus crashes of clustered discharges.
    Buffer impulses (loop.n, 0.0);
    const Buffer spike { 1.0, -0.6, 0.2 };
    for (std::size_t k = 0, count = loop.count (r.ticksPerSecond); k < count; ++k)
        addWrapped (impulses, static_cast<std::size_t> (rng.uniform() * static_cast<double> (loop.n)), spike,
                    powerLawAmp (rng, 0.02, 0.5, 1.3) * rng.sign());
    for (std::size_t b = 0, count = std::max<std::size_t> (1, loop.count (r.burstsPerSecond)); b < count; ++b)
    {
        const auto start = static_cast<std::size_t> (rng.uniform() * static_cast<double> (loop.n));
        const double spread = rng.range (0.02, 0.09) * fs;
        const double amp = rng.range (0.5, 1.0);
        for (int j = 0, m = 4 + rng.below (20); j < m; ++j)
        {
            const double offset = spread * rng.uniform();
            addWrapped (impulses, start + static_cast<std::size_t> (offset), spike,
                        amp * std::exp (-offset / spread * 2.0) * rng.range (0.2, 1.0) * rng.sign());
        }
    }
    Buffer crackle = filterCircular (impulses, receiverBand);
    std::vector<Buffer> crackleRef { crackle };
    scaleAllToPeak (crackleRef, dbToGain (r.hissDb + 21.0));
    crackle = std::move (crackleRef.front());

    Buffer mono = hiss;
    mixInto (mono, crackle);
    for (const auto& w : r.whistles)
        if (w.db > -150.0)
            mixInto (mono, whistle (loop, w.hz, w.sweepHz, w.sweepCycles, dbToGain (w.db)));

    if (r.ghostDb > -150.0)
    {
        // A distant station buried in the noise: speech-band noise shaped by a
        // syllable-rate envelope, too weak and smeared to be intelligible.
        Buffer voice = filterCircular (gaussNoise (loop.n, rng),
                                       Chain { Biquad::bandPass (fs, 700.0, 2.0), Biquad::peak (fs, 1800.0, 3.0, 6.0),
                                               Biquad::lowPass (fs, 3000.0) });
        const auto syllables = loopWander (loop.n, rng, 3, 8, 0.2);
        for (std::size_t i = 0; i < loop.n; ++i)
            voice[i] *= std::pow (std::max (0.0, syllables[i]), 1.5);
        scaleTo (voice, r.ghostDb);
        mixInto (mono, voice);
    }

    // Ionospheric fading moves the whole signal up and down together.
    const auto fading = loopWander (loop.n, rng, 1, 4, 0.8);
    applyLevelWander (mono, fading, r.fadeDb);

    auto out = noiseChannels (loop, rng, 0.0, receiverBand);
    scaleAllTo (out, r.hissDb - 20.0);
    for (auto& c : out)
        mixInto (c, mono);
    return out;
}

std::vector<Buffer> fmStatic (const Loop& loop, Rng& rng)
{
    const double fs = loop.fs;
    // De-emphasised FM noise: nearly white up to the 15 kHz broadcast limit.
    auto out = noiseChannels (loop, rng, 1.0,
                              Chain { Biquad::highPass (fs, 30.0), Biquad::highShelf (fs, 5000.0, 3.0),
                                      Biquad::lowPass (fs, 15000.0), Biquad::lowPass (fs, 15500.0, 0.6) });
    scaleAllTo (out, -24.0);
    // Multipath flutter while the tuner hunts for a carrier.
    const auto flutter = loopWander (loop.n, rng, 3, 25, 0.4);
    applyLevelWander (out[0], flutter, 0.6);
    return out;
}

//==============================================================================
// Film projector

struct ProjectorRecipe
{
    std::array<double, 4> resonanceHz;
    double resonanceQ, thudHz;
    double clatterPeak, secondaryShare, secondaryOffset;
    int rattlesPerFrame;
    double motorHz, whirDb, whirCentreHz;
    double whineHz, whineDb;
};

std::vector<Buffer> projector (const Loop& loop, Rng& rng, const ProjectorRecipe& r)
{
    const double fs = loop.fs;
    constexpr double fps = 24.0;
    const double framePeriod = fs / fps;
    const auto frames = static_cast<std::size_t> (std::llround (static_cast<double> (loop.n) / framePeriod));

    // Excitation: the claw engaging the sprocket holes at the start of each
    // frame, a softer knock as it withdraws, and for small-gauge machines
    // some loose rattle in between.
    auto burst = [&] (double amp)
    {
        const auto len = static_cast<std::size_t> (1.0e-3 * fs);
        Buffer b (len);
        for (std::size_t i = 0; i < len; ++i)
            b[i] = amp * rng.gauss() * std::exp (-static_cast<double> (i) / (0.2e-3 * fs));
        return b;
    };
    Buffer excitation (loop.n, 0.0);
    for (std::size_t f = 0; f < frames; ++f)
    {
        const double start = static_cast<double> (f) * framePeriod;
        const double jitter = rng.bipolar() * 0.15e-3 * fs;
        const double amp = (1.0 + 0.15 * rng.bipolar()) * (f % 2 == 0 ? 1.0 : 0.88);
        addWrapped (excitation, static_cast<std::size_t> (start + 40.0 + jitter), burst (amp), 1.0);
        addWrapped (excitation, static_cast<std::size_t> (start + r.secondaryOffset * framePeriod + jitter),
                    burst (amp * r.secondaryShare), 1.0);
        for (int k = 0; k < r.rattlesPerFrame; ++k)
            addWrapped (excitation, static_cast<std::size_t> (start + rng.uniform() * framePeriod), burst (rng.range (0.05, 0.25)), 1.0);
    }

    auto clatter = silence (loop);
    for (std::size_t c = 0; c < clatter.size(); ++c)
    {
        // Each channel hears the same mechanism with its resonances weighted
        // differently, as two microphones at different spots would.
        std::vector<Biquad> bank;
        std::vector<double> gains;
        for (double hz : r.resonanceHz)
        {
            bank.push_back (Biquad::bandPass (fs, hz * rng.range (0.98, 1.02), r.resonanceQ));
            gains.push_back (rng.range (0.6, 1.0));
        }
        auto thud = Biquad::bandPass (fs, r.thudHz, 1.5);
        auto air = Biquad::lowPass (fs, 9000.0);
        clatter[c] = processCircular (excitation, [&] (double x)
        {
            double y = 1.6 * thud.process (x) + 0.15 * air.process (x);
            for (std::size_t k = 0; k < bank.size(); ++k)
                y += gains[k] * bank[k].process (x);
            return y;
        });
    }
    scaleAllToPeak (clatter, r.clatterPeak);

    // Motor whir: rotation harmonics plus fan/shutter air noise pulsing at
    // the blade-passing rate (two blades, so twice the frame rate).
    auto whir = noiseChannels (loop, rng, 0.6, Chain { Biquad::bandPass (fs, r.whirCentreHz, 0.7), Biquad::lowPass (fs, 6000.0) });
    const auto bladeCycles = loopCycles (2.0 * fps, fs, loop.n);
    for (auto& c : whir)
        for (std::size_t i = 0; i < loop.n; ++i)
            c[i] *= 1.0 + 0.5 * std::sin (loopPhase (bladeCycles, i, loop.n));
    Buffer motor (loop.n, 0.0);
    for (int h = 1; h <= 6; ++h)
        addTone (motor, fs, r.motorHz * h, 1.0 / h, rng.range (0.0, twoPi));
    scaleTo (motor, -6.0);
    Buffer gearWhine (loop.n, 0.0);
    addTone (gearWhine, fs, r.whineHz, dbToGain (r.whineDb));
    applyLevelWander (gearWhine, loopWander (loop.n, rng, 1, 5), 3.0);

    scaleAllTo (whir, r.whirDb);
    const double motorGain = dbToGain (r.whirDb);
    for (std::size_t c = 0; c < clatter.size(); ++c)
    {
        mixInto (clatter[c], whir[c]);
        mixInto (clatter[c], motor, motorGain);
        mixInto (clatter[c], gearWhine);
    }
    return clatter;
}

//==============================================================================
// Plain noises

std::vector<Buffer> whiteNoise (const Loop& loop, Rng& rng)
{
    std::vector<Buffer> out;
    for (int c = 0; c < loop.channels; ++c)
        out.push_back (gaussNoise (loop.n, rng));
    scaleAllTo (out, -20.0);
    return out;
}

std::vector<Buffer> pinkNoise (const Loop& loop, Rng& rng)
{
    std::vector<Buffer> out;
    for (int c = 0; c < loop.channels; ++c)
    {
        // Seven-pole pink approximation (flat to a fraction of a dB per
        // octave from ~10 Hz up at 44.1 kHz), preceded by a gentle DC trap.
        std::array<double, 7> b {};
        auto dcTrap = OnePole::highPass (loop.fs, 5.0);
        out.push_back (processCircular (gaussNoise (loop.n, rng), [&] (double w)
        {
            b[0] = 0.99886 * b[0] + w * 0.0555179;
            b[1] = 0.99332 * b[1] + w * 0.0750759;
            b[2] = 0.96900 * b[2] + w * 0.1538520;
            b[3] = 0.86650 * b[3] + w * 0.3104856;
            b[4] = 0.55000 * b[4] + w * 0.5329522;
            b[5] = -0.7616 * b[5] - w * 0.0168980;
            const double pink = b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + w * 0.5362;
            b[6] = w * 0.115926;
            return dcTrap.process (pink);
        }, 3));
    }
    scaleAllTo (out, -20.0);
    return out;
}

std::vector<Buffer> brownNoise (const Loop& loop, Rng& rng)
{
    std::vector<Buffer> out;
    for (int c = 0; c < loop.channels; ++c)
    {
        // Leaky integration gives -6 dB/octave; the high-pass keeps the
        // random walk from drifting, so the result is DC-free.
        auto integrate = OnePole::lowPass (loop.fs, 8.0);
        auto dcTrap = OnePole::highPass (loop.fs, 12.0);
        out.push_back (processCircular (gaussNoise (loop.n, rng), [&] (double w) { return dcTrap.process (integrate.process (w)); }, 3));
    }
    scaleAllTo (out, -20.0);
    return out;
}

//==============================================================================
// Rain and thunder

struct RainRecipe
{
    double bedDb, bedLoHz, bedHiHz;
    double dropsPerSecond, dropMax, dropRangeDb, bubbleShare;
    double splashesPerSecond;
    double thunderDb; // below -150 means none
};

// Drop hitting a hard or leafy surface: a short band-passed noise tick.
Buffer rainTick (double fs, Rng& rng)
{
    const double dur = rng.logRange (1.0e-3, 6.0e-3);
    const auto len = static_cast<std::size_t> ((dur + 3e-3) * fs);
    auto bp = Biquad::bandPass (fs, rng.logRange (1500.0, 8000.0), 1.2);
    Buffer e (len);
    for (std::size_t i = 0; i < len; ++i)
    {
        const double t = static_cast<double> (i) / fs;
        const double env = t < dur ? (1.0 - std::exp (-t / 0.1e-3)) * std::exp (-t / (dur / 4.0)) : 0.0;
        e[i] = bp.process (rng.gauss() * env);
    }
    return e;
}

// Drop landing in water: the entrained air bubble rings with a rising pitch.
Buffer rainBubble (double fs, Rng& rng)
{
    const double f0 = rng.logRange (1200.0, 4000.0);
    const double tau = rng.logRange (2e-3, 7e-3);
    const double rise = rng.range (0.2, 0.9);
    const auto len = static_cast<std::size_t> (6.0 * tau * fs);
    Buffer e (len);
    double phase = 0.0;
    for (std::size_t i = 0; i < len; ++i)
    {
        const double t = static_cast<double> (i) / fs;
        phase += twoPi * f0 * (1.0 + rise * t / (6.0 * tau)) / fs;
        e[i] = (1.0 - std::exp (-t / 0.15e-3)) * std::exp (-t / tau) * std::sin (phase);
    }
    return e;
}

Buffer rainSplash (double fs, Rng& rng)
{
    const double dur = rng.logRange (10e-3, 30e-3);
    const auto len = static_cast<std::size_t> (dur * fs);
    auto lp = Biquad::lowPass (fs, 4000.0);
    Buffer e (len);
    for (std::size_t i = 0; i < len; ++i)
    {
        const double t = static_cast<double> (i) / fs;
        e[i] = lp.process (rng.gauss() * (1.0 - std::exp (-t / 0.5e-3)) * std::exp (-t / (dur / 5.0)));
    }
    return e;
}

std::vector<Buffer> rain (const Loop& loop, Rng& rng, const RainRecipe& r)
{
    const double fs = loop.fs;
    auto out = noiseChannels (loop, rng, 0.2,
                              Chain { Biquad::highPass (fs, r.bedLoHz), Biquad::highPass (fs, r.bedLoHz),
                                      Biquad::lowPass (fs, r.bedHiHz), Biquad::peak (fs, 2500.0, 0.8, 2.0) });
    scaleAllTo (out, r.bedDb);
    const auto gusts = loopWander (loop.n, rng, 1, 5);
    for (auto& c : out)
        applyLevelWander (c, gusts, 1.0);

    for (std::size_t k = 0, count = loop.count (r.dropsPerSecond); k < count; ++k)
    {
        const auto pos = static_cast<std::size_t> (rng.uniform() * static_cast<double> (loop.n));
        // Skewed towards quiet drops: most land far away.
        const double amp = r.dropMax * dbToGain (-r.dropRangeDb * std::pow (rng.uniform(), 0.6));
        const auto ev = rng.chance (r.bubbleShare) ? rainBubble (fs, rng) : rainTick (fs, rng);
        placeEvent (out, rng, pos, ev, amp * rng.sign(), 0.2, 0.0);
    }
    for (std::size_t k = 0, count = loop.count (r.splashesPerSecond); k < count; ++k)
    {
        const auto pos = static_cast<std::size_t> (rng.uniform() * static_cast<double> (loop.n));
        placeEvent (out, rng, pos, rainSplash (fs, rng), r.dropMax * rng.range (0.3, 0.8), 0.2, 0.0);
    }

    if (r.thunderDb > -150.0)
    {
        // Distant rolling thunder: deep rumble swelling irregularly, with a
        // grainier low-mid layer that rolls faster on top of the swells.
        auto rumble = noiseChannels (loop, rng, 0.7,
                                     Chain { Biquad::lowPass (fs, 90.0), Biquad::lowPass (fs, 90.0), Biquad::highPass (fs, 22.0) });
        auto grain = noiseChannels (loop, rng, 0.6, Chain { Biquad::bandPass (fs, 220.0, 0.8), Biquad::lowPass (fs, 700.0) });
        const auto swell = loopWander (loop.n, rng, 1, 5, 0.8);
        const auto roll = loopWander (loop.n, rng, 6, 24, 0.5);
        for (std::size_t c = 0; c < rumble.size(); ++c)
            for (std::size_t i = 0; i < loop.n; ++i)
            {
                const double env = std::exp (1.6 * swell[i]);
                rumble[c][i] *= env * (1.0 + 0.3 * roll[i]);
                grain[c][i] *= env * env * std::max (0.0, 0.4 + roll[i]);
            }
        scaleAllTo (rumble, r.thunderDb);
        scaleAllTo (grain, r.thunderDb - 10.0);
        mixAll (out, rumble);
        mixAll (out, grain);
    }
    return out;
}

//==============================================================================

struct BedEntry
{
    const char* fileName;
    int channels;
    double fs;
    int bits;
    double seconds;
    std::uint64_t seed;
};

} // namespace

std::vector<Recipe> noiseBedRecipes()
{
    std::vector<Recipe> recipes;
    auto make = [&recipes] (const BedEntry& e, auto synthesise)
    {
        recipes.push_back ({ e.fileName, [e, synthesise]
        {
            Rng rng (e.seed);
            const Loop loop { e.fs, framesFor (e.fs, e.seconds), e.channels };
            auto chans = synthesise (loop, rng);
            // The repeated opening is a copy, so it cannot raise the peak and
            // the period keeps exactly the level it has on its own.
            appendOpening (chans, resumeFrame (e.fs));
            return assemble (e.fileName, e.bits, e.fs, ResourceKind::loopedBed, chans, bedCeilingDb);
        } });
    };

    constexpr double rev45 = 60.0 / 45.0;
    constexpr double twoRev78 = 2.0 * 60.0 / 78.0;

    make ({ ResourceCatalogue::vinyl_crackle_1_wav.fileName, 2, 48000, 16, rev45, 0x51a1 }, [] (const Loop& l, Rng& r)
          { return vinyl (l, r, { -54.0, 10000.0, 150.0, 20.0, 0.008, 0.25, 1.2, 0.08, -200.0, 0 }); });
    make ({ ResourceCatalogue::vinyl_crackle_2_wav.fileName, 2, 48000, 24, rev45, 0x51a2 }, [] (const Loop& l, Rng& r)
          { return vinyl (l, r, { -47.0, 10000.0, 400.0, 90.0, 0.015, 0.3, 1.3, 0.12, -200.0, 0 }); });
    make ({ ResourceCatalogue::vinyl_crackle_3_wav.fileName, 2, 48000, 24, rev45, 0x51a3 }, [] (const Loop& l, Rng& r)
          { return vinyl (l, r, { -42.0, 8000.0, 800.0, 160.0, 0.02, 0.3, 1.25, 0.15, -44.0, 2 }); });

    make ({ ResourceCatalogue::Tape_Hiss_1_wav.fileName, 2, 48000, 24, 1.5, 0x7a01 }, &tapeHiss);
    make ({ ResourceCatalogue::cassette_tape_1_noise_wav.fileName, 1, 44100, 24, 2.0, 0xca01 }, [] (const Loop& l, Rng& r)
          { return cassette (l, r, { 2000.0, 3.0, 8500.0, 0.0, 1.2, 50.0, -200.0 }); });
    make ({ ResourceCatalogue::cassette_tape_7_noise_wav.fileName, 1, 44100, 24, 2.0, 0xca07 }, [] (const Loop& l, Rng& r)
          { return cassette (l, r, { 2500.0, 4.0, 10000.0, 2.0, 0.8, 50.0, -66.0 }); });

    make ({ ResourceCatalogue::VHS_Noise_wav.fileName, 1, 48000, 24, 1.5, 0x0b51 }, [] (const Loop& l, Rng& r)
          { return vhs (l, r, { -42.0, 9000.0, 1.0, 60.0, -52.0, -200.0, 15734.0, -64.0 }); });
    // 0.76 s holds whole cycles of both 50 Hz and the 15.625 kHz line rate.
    make ({ ResourceCatalogue::VHS_2_wav.fileName, 2, 96000, 16, 0.76, 0x0b52 }, [] (const Loop& l, Rng& r)
          { return vhs (l, r, { -40.0, 11000.0, 0.3, 50.0, -54.0, -48.0, 15625.0, -50.0 }); });
    make ({ ResourceCatalogue::VHS_4_wav.fileName, 2, 48000, 24, 1.5, 0x0b54 }, [] (const Loop& l, Rng& r)
          { return vhs (l, r, { -43.0, 5000.0, 0.4, 60.0, -44.0, -200.0, 15734.0, -70.0 }); });

    make ({ ResourceCatalogue::Gramophone1_wav.fileName, 2, 48000, 24, twoRev78, 0x6a01 }, [] (const Loop& l, Rng& r)
          { return gramophone (l, r, { 300.0, 5000.0, -34.0, 3.5, 90.0, 0.25, 0.25, 280.0 }); });
    make ({ ResourceCatalogue::Gramophone2_wav.fileName, 2, 48000, 24, twoRev78, 0x6a02 }, [] (const Loop& l, Rng& r)
          { return gramophone (l, r, { 250.0, 4200.0, -32.0, 2.5, 160.0, 0.3, 0.18, 240.0 }); });
    make ({ ResourceCatalogue::Gramophone3_wav.fileName, 2, 48000, 24, twoRev78, 0x6a03 }, [] (const Loop& l, Rng& r)
          { return gramophone (l, r, { 380.0, 6000.0, -36.0, 5.0, 60.0, 0.2, 0.35, 330.0 }); });

    make ({ ResourceCatalogue::Radio1_wav.fileName, 2, 44100, 16, 1.25, 0x4ad1 }, [] (const Loop& l, Rng& r)
          { return radio (l, r, { 200.0, 4500.0, -34.0, 2.0, 2.4, 25.0,
                                  { { { 2200.0, 8.0, -36.0, 1 }, { 0.0, 0.0, -200.0, 1 } } }, -200.0 }); });
    make ({ ResourceCatalogue::Radio2_wav.fileName, 2, 44100, 16, 1.25, 0x4ad2 }, [] (const Loop& l, Rng& r)
          { return radio (l, r, { 150.0, 5500.0, -28.0, 3.0, 4.0, 40.0,
                                  { { { 3400.0, 150.0, -36.0, 1 }, { 900.0, 40.0, -46.0, 2 } } }, -44.0 }); });
    make ({ ResourceCatalogue::FM_Radio_Static_wav.fileName, 1, 48000, 24, 1.5, 0xf301 }, &fmStatic);

    make ({ ResourceCatalogue::Film_projector_1_wav.fileName, 2, 44100, 16, 1.25, 0xf11a }, [] (const Loop& l, Rng& r)
          { return projector (l, r, { { 1150.0, 2350.0, 3900.0, 6100.0 }, 12.0, 320.0, 0.30, 0.45, 0.42, 0,
                                      48.0, -38.0, 900.0, 1920.0, -56.0 }); });
    make ({ ResourceCatalogue::Film_Projector_Noise_2_wav.fileName, 2, 48000, 24, 1.25, 0xf11b }, [] (const Loop& l, Rng& r)
          { return projector (l, r, { { 700.0, 1600.0, 2700.0, 4300.0 }, 9.0, 180.0, 0.28, 0.45, 0.35, 0,
                                      24.0, -34.0, 600.0, 1440.0, -60.0 }); });
    make ({ ResourceCatalogue::Film_projector_3_wav.fileName, 2, 44100, 16, 1.25, 0xf11c }, [] (const Loop& l, Rng& r)
          { return projector (l, r, { { 1800.0, 3300.0, 5200.0, 7600.0 }, 16.0, 450.0, 0.22, 0.35, 0.30, 3,
                                      72.0, -40.0, 1400.0, 2880.0, -50.0 }); });

    make ({ ResourceCatalogue::whitenoise_wav.fileName, 1, 44100, 16, 2.0, 0x3001 }, &whiteNoise);
    make ({ ResourceCatalogue::pink_noise_wav.fileName, 1, 44100, 16, 2.0, 0x3002 }, &pinkNoise);
    make ({ ResourceCatalogue::Brown_Noise_wav.fileName, 2, 44100, 16, 1.5, 0x3003 }, &brownNoise);

    make ({ ResourceCatalogue::Light_Rain_Audio_wav.fileName, 2, 48000, 16, 1.25, 0x4a11 }, [] (const Loop& l, Rng& r)
          { return rain (l, r, { -46.0, 400.0, 7000.0, 30.0, 0.18, 30.0, 0.35, 0.0, -200.0 }); });
    make ({ ResourceCatalogue::Heavy_Rain_Audio_wav.fileName, 2, 48000, 16, 1.25, 0x4a12 }, [] (const Loop& l, Rng& r)
          { return rain (l, r, { -27.0, 150.0, 10000.0, 900.0, 0.12, 30.0, 0.2, 6.0, -200.0 }); });
    make ({ ResourceCatalogue::Thunderstorm_audio_wav.fileName, 2, 48000, 16, 2.5, 0x4a13 }, [] (const Loop& l, Rng& r)
          { return rain (l, r, { -29.0, 200.0, 9000.0, 500.0, 0.10, 30.0, 0.2, 4.0, -24.0 }); });

    return recipes;
}

} // namespace quillmoor::synth
