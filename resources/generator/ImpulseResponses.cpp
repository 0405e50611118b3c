// Impulse responses for the convolution reverb.
//
// The reverb only keeps the first 100 ms of each response (with a 25 ms
// fade), so every response puts its identity there: the spring's chirps,
// the room's dense early field, the hall's sparse reflections, the tiled
// chamber's flutter, the plate's instant density. They are 0.25 s long and
// decay naturally past -60 dB before a short end fade, so loading the whole
// file elsewhere never exposes a truncation click.
#include "ResourceCatalogue.h"
#include "SynthParts.h"

#include <array>
#include <cmath>
#include <numbers>

namespace quillmoor::synth
{
namespace
{
constexpr double irRate = 48000.0;
constexpr std::size_t irFrames = 12000; // 0.25 s
constexpr double irPeakDb = -3.0;
constexpr double speedOfSound = 343.0;

// Amplitude envelope reaching -60 dB after t60 seconds.
double decay (double t, double t60) { return std::exp (-6.907755 * t / t60); }

// Adds an impulse at a fractional position, split linearly between the two
// neighbouring samples.
void addImpulse (Buffer& b, double position, double amp)
{
    if (position < 0.0)
        return;
    const auto i = static_cast<std::size_t> (position);
    const double frac = position - static_cast<double> (i);
    if (i < b.size())
        b[i] += amp * (1.0 - frac);
    if (i + 1 < b.size())
        b[i + 1] += amp * frac;
}

Buffer filtered (const Buffer& in, Chain chain)
{
    Buffer out (in.size());
    for (std::size_t i = 0; i < in.size(); ++i)
        out[i] = chain.process (in[i]);
    return out;
}

// Linkwitz-Riley style split (two cascaded Butterworth sections each way).
Buffer lowBand (const Buffer& in, double hz) { return filtered (in, Chain { Biquad::lowPass (irRate, hz), Biquad::lowPass (irRate, hz) }); }
Buffer highBand (const Buffer& in, double hz) { return filtered (in, Chain { Biquad::highPass (irRate, hz), Biquad::highPass (irRate, hz) }); }

GeneratedFile finishIr (const char* name, std::vector<Buffer> chans)
{
    // Remove any DC the reflections built up, then fade the last 10 ms so
    // the file ends on exact silence.
    const auto fadeLen = static_cast<std::size_t> (0.010 * irRate);
    double peak = 1e-12;
    for (auto& c : chans)
    {
        c = filtered (c, Chain { Biquad::highPass (irRate, 30.0) });
        for (std::size_t i = 0; i < fadeLen; ++i)
            c[irFrames - 1 - i] *= 0.5 - 0.5 * std::cos (std::numbers::pi * static_cast<double> (i) / static_cast<double> (fadeLen));
        for (double x : c)
            peak = std::max (peak, std::abs (x));
    }
    const double g = dbToGain (irPeakDb) / peak;
    for (auto& c : chans)
        for (auto& x : c)
            x *= g;
    return assemble (name, 24, irRate, ResourceKind::impulseResponse, chans, irPeakDb + 0.1);
}

//==============================================================================
// Spring tank: a delay loop through a long chain of stretched first-order
// allpasses. Low frequencies are delayed far more than high ones, so every
// round trip arrives as a falling chirp, and each trip disperses it further.

class StretchedAllpassChain
{
public:
    StretchedAllpassChain (int stages, int stretch, double coefficient)
        : k (static_cast<std::size_t> (stretch)), a (coefficient),
          xs (static_cast<std::size_t> (stages) * k, 0.0), ys (static_cast<std::size_t> (stages) * k, 0.0)
    {
    }

    double process (double x)
    {
        const std::size_t stages = xs.size() / k;
        for (std::size_t s = 0; s < stages; ++s)
        {
            double& xOld = xs[s * k + pos];
            double& yOld = ys[s * k + pos];
            const double y = a * x + xOld - a * yOld;
            xOld = x;
            yOld = y;
            x = y;
        }
        pos = (pos + 1) % k;
        return x;
    }

private:
    std::size_t k;
    double a;
    Buffer xs, ys;
    std::size_t pos = 0;
};

Buffer springChannel (Rng& rng, double loopDelaySeconds, int stages, int stretch, double coefficient, double feedback)
{
    StretchedAllpassChain dispersion (stages, stretch, coefficient);
    // A real tank rings for seconds; this one must be gone within the file,
    // so the loop's own losses are helped along by an overall decay.
    auto damping = OnePole::lowPass (irRate, 3500.0);
    const auto delayLen = static_cast<std::size_t> (loopDelaySeconds * irRate);
    Buffer delay (delayLen, 0.0);
    std::size_t w = 0;

    Buffer out (irFrames);
    for (std::size_t i = 0; i < irFrames; ++i)
    {
        const double in = i == 0 ? 1.0 : 0.0;
        const double v = dispersion.process (in + feedback * damping.process (delay[w]));
        delay[w] = v;
        w = (w + 1) % delayLen;
        out[i] = v * decay (static_cast<double> (i) / irRate, 0.3);
    }

    // The stretched chain also mirrors the chirp above the spring's
    // transition frequency; those images are removed, leaving the tank's
    // mid-heavy, slightly metallic band. A small random resonance keeps the
    // two channels from sounding like copies.
    return filtered (out, Chain { Biquad::lowPass (irRate, 4000.0), Biquad::lowPass (irRate, 4000.0),
                                  Biquad::lowPass (irRate, 4000.0), Biquad::lowPass (irRate, 4400.0),
                                  Biquad::highPass (irRate, 90.0),
                                  Biquad::peak (irRate, rng.range (2000.0, 3200.0), 4.0, 5.0) });
}

GeneratedFile spring()
{
    Rng rng (0x5e01);
    // Two springs of different length and wire: their chirps sweep at
    // different rates, so the outputs share the character but not the detail.
    auto left = springChannel (rng, 0.0142, 50, 6, -0.55, 0.66);
    auto right = springChannel (rng, 0.0171, 56, 5, -0.45, 0.63);
    Buffer l = left, r = right;
    mixInto (l, right, 0.1);
    mixInto (r, left, 0.1);
    return finishIr (ResourceCatalogue::Spring_IR_Short_wav.fileName, { l, r });
}

//==============================================================================
// Rectangular rooms by the image-source method, in two bands so the walls can
// absorb highs faster than lows. Image arrival times get a little random
// jitter and higher-order images a random polarity, standing in for the
// diffusion of a real room's furniture and irregular surfaces.

struct Vec3 { double x, y, z; };

struct RoomShape
{
    Vec3 size, source;
    std::array<Vec3, 2> receivers;
    double reflectLow, reflectHigh; // pressure reflection factors per wall hit
    double t60Low, t60High;
    double jitterMs;
    int diffuseFromOrder;
    double axialBoost; // extra weight for images along the x axis only
    double crossAxisReflect; // extra loss per hit on the y and z walls
};

std::array<Buffer, 2> imageSources (const RoomShape& room, Rng& rng, const Vec3& receiver, double directDistance)
{
    std::array<Buffer, 2> bands { Buffer (irFrames, 0.0), Buffer (irFrames, 0.0) };
    const double maxDistance = (static_cast<double> (irFrames) / irRate) * speedOfSound + directDistance;
    auto range = [&] (double len) { return static_cast<int> (std::ceil (maxDistance / (2.0 * len))) + 1; };
    const int mx = range (room.size.x), my = range (room.size.y), mz = range (room.size.z);

    for (int ix = -mx; ix <= mx; ++ix)
        for (int px = 0; px < 2; ++px)
            for (int iy = -my; iy <= my; ++iy)
                for (int py = 0; py < 2; ++py)
                    for (int iz = -mz; iz <= mz; ++iz)
                        for (int pz = 0; pz < 2; ++pz)
                        {
                            const double x = (1 - 2 * px) * room.source.x + 2 * ix * room.size.x - receiver.x;
                            const double y = (1 - 2 * py) * room.source.y + 2 * iy * room.size.y - receiver.y;
                            const double z = (1 - 2 * pz) * room.source.z + 2 * iz * room.size.z - receiver.z;
                            const double dist = std::sqrt (x * x + y * y + z * z);
                            if (dist > maxDistance)
                                continue;

                            const int ox = std::abs (ix - px) + std::abs (ix);
                            const int oy = std::abs (iy - py) + std::abs (iy);
                            const int oz = std::abs (iz - pz) + std::abs (iz);
                            const int order = ox + oy + oz;

                            double t = (dist - directDistance) / speedOfSound;
                            if (order > 0)
                                t += rng.bipolar() * room.jitterMs * 1e-3;
                            if (t < 0.0)
                                continue;
                            double amp = directDistance / dist * std::pow (room.crossAxisReflect, oy + oz);
                            // Echoes bouncing straight between the two end walls stay
                            // coherent (that is what makes a flutter); the rest scatter.
                            const bool axial = order > 0 && oy == 0 && oz == 0;
                            if (axial)
                                amp *= room.axialBoost;
                            else if (order >= room.diffuseFromOrder)
                                amp *= rng.sign();

                            const double pos = 1.0 + t * irRate;
                            addImpulse (bands[0], pos, amp * std::pow (room.reflectLow, order) * decay (t, room.t60Low));
                            addImpulse (bands[1], pos, amp * std::pow (room.reflectHigh, order) * decay (t, room.t60High));
                        }
    return bands;
}

std::vector<Buffer> rectangularRoom (const RoomShape& room, Rng& rng, double crossoverHz, double airLowPassHz)
{
    auto distance = [&] (const Vec3& r)
    {
        const double dx = room.source.x - r.x, dy = room.source.y - r.y, dz = room.source.z - r.z;
        return std::sqrt (dx * dx + dy * dy + dz * dz);
    };
    const double nearest = std::min (distance (room.receivers[0]), distance (room.receivers[1]));

    std::vector<Buffer> out;
    for (const auto& receiver : room.receivers)
    {
        // Keep the true arrival-time offset between the two receivers.
        auto bands = imageSources (room, rng, receiver, nearest);
        const double scale = nearest / distance (receiver);
        auto ch = lowBand (bands[0], crossoverHz);
        mixInto (ch, highBand (bands[1], crossoverHz));
        ch = filtered (ch, Chain { Biquad::lowPass (irRate, airLowPassHz, 0.6) });
        for (auto& x : ch)
            x *= scale;
        out.push_back (std::move (ch));
    }
    return out;
}

GeneratedFile smallRoom()
{
    Rng rng (0x4001);
    const RoomShape room { { 4.2, 3.4, 2.6 }, { 1.3, 2.1, 1.4 },
                           { { { 2.9, 1.25, 1.5 }, { 3.1, 1.45, 1.5 } } },
                           0.97, 0.92, 0.22, 0.17, 0.25, 3, 1.0, 1.0 };
    return finishIr (ResourceCatalogue::Room_IR_wav.fileName, rectangularRoom (room, rng, 1500.0, 14000.0));
}

GeneratedFile tiledChamber()
{
    Rng rng (0x4002);
    // Hard parallel tiled end walls, softer elsewhere: the echoes bouncing
    // between the end walls outlast the rest and ring as a bright flutter.
    const RoomShape room { { 2.3, 1.7, 2.5 }, { 0.5, 0.9, 1.2 },
                           { { { 1.8, 0.75, 1.3 }, { 1.9, 0.95, 1.3 } } },
                           0.97, 0.96, 0.45, 0.4, 0.05, 4, 2.0, 0.8 };
    return finishIr (ResourceCatalogue::drum_chamber_tiled_bathroom_wav.fileName, rectangularRoom (room, rng, 2500.0, 16000.0));
}

//==============================================================================
// Hall: a handful of distinct early reflections, then a smooth noise tail
// that builds up and decays band by band (highs first).

Buffer noiseTail (Rng& rng, double onset, double buildUp, std::array<double, 3> t60, std::array<double, 3> gain,
                  double lowSplitHz, double highSplitHz)
{
    std::array<Buffer, 3> bands;
    for (std::size_t b = 0; b < 3; ++b)
    {
        Buffer n (irFrames, 0.0);
        for (std::size_t i = 0; i < irFrames; ++i)
        {
            const double t = static_cast<double> (i) / irRate - onset;
            if (t >= 0.0)
                n[i] = rng.gauss() * gain[b] * (1.0 - std::exp (-t / buildUp)) * decay (t, t60[b]);
        }
        bands[b] = std::move (n);
    }
    Buffer tail = lowBand (bands[0], lowSplitHz);
    mixInto (tail, highBand (lowBand (bands[1], highSplitHz), lowSplitHz));
    mixInto (tail, highBand (bands[2], highSplitHz));
    return tail;
}

GeneratedFile hall()
{
    Rng rng (0x4003);
    std::vector<Buffer> out;
    for (int c = 0; c < 2; ++c)
    {
        Buffer early (irFrames, 0.0);
        double t = rng.range (0.007, 0.012);
        while (t < 0.075)
        {
            addImpulse (early, 1.0 + t * irRate, rng.range (0.25, 0.5) * decay (t, 0.35));
            t += rng.logRange (0.004, 0.013);
        }
        // Walls far away: reflections arrive duller than the direct sound.
        Buffer ch = filtered (early, Chain { Biquad::lowPass (irRate, 6000.0, 0.6) });
        addImpulse (ch, c == 0 ? 1.0 : 1.4, 1.0);
        mixInto (ch, noiseTail (rng, 0.018, 0.025, { 0.23, 0.20, 0.13 }, { 0.085, 0.07, 0.045 }, 500.0, 4000.0));
        out.push_back (filtered (ch, Chain { Biquad::lowPass (irRate, 12000.0, 0.6) }));
    }
    return finishIr (ResourceCatalogue::hall_chamber_stereo_wav.fileName, std::move (out));
}

//==============================================================================
// Plate: dense from the first sample, bright, thin in the lows.

GeneratedFile plate()
{
    Rng rng (0x4004);
    std::vector<Buffer> out;
    for (int c = 0; c < 2; ++c)
    {
        Buffer ch = noiseTail (rng, 0.0, 0.0004, { 0.23, 0.24, 0.19 }, { 0.45, 1.0, 1.25 }, 350.0, 5000.0);
        out.push_back (filtered (ch, Chain { Biquad::highPass (irRate, 120.0), Biquad::lowPass (irRate, 15000.0, 0.6) }));
    }
    return finishIr (ResourceCatalogue::Plate_IR_3sec_wav.fileName, std::move (out));
}

} // namespace

std::vector<Recipe> impulseResponseRecipes()
{
    return { { ResourceCatalogue::Spring_IR_Short_wav.fileName, spring },
             { ResourceCatalogue::Room_IR_wav.fileName, smallRoom },
             { ResourceCatalogue::hall_chamber_stereo_wav.fileName, hall },
             { ResourceCatalogue::drum_chamber_tiled_bathroom_wav.fileName, tiledChamber },
             { ResourceCatalogue::Plate_IR_3sec_wav.fileName, plate } };
}

} // namespace quillmoor::synth
