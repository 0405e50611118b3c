#pragma once

#include <benchmark/benchmark.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <vector>
#include <malloc.h>
#include <unistd.h>

// Every figure is reported as a real-time factor: seconds of audio processed per second of CPU,
// at 48 kHz with 512-sample stereo blocks.
namespace BenchSupport
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// Heap held by the process: small blocks plus the large ones the allocator maps on their own.
inline double heapInUse()
{
    const auto info = mallinfo2();
    return (double) (info.uordblks + info.hblkhd);
}

// Resident memory of the process in bytes, as the kernel counts it.
inline double residentBytes()
{
    long pages = 0, resident = 0;
    if (auto* statm = std::fopen ("/proc/self/statm", "r"))
    {
        if (std::fscanf (statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose (statm);
    }
    return (double) resident * (double) sysconf (_SC_PAGESIZE);
}

inline juce::AudioBuffer<float> noiseBlock (int channels = 2)
{
    juce::Random random (1);
    juce::AudioBuffer<float> buffer (channels, blockSize);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (ch, i, (random.nextFloat() - 0.5f) * 0.5f);
    return buffer;
}

// A host at 120 BPM whose position moves on with every block, as a real transport does.
struct MovingPlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setBpm (120.0);
        info.setPpqPosition (ppq);
        return info;
    }

    double ppq = 0.0;
};

// One module on its own, fed the same stereo noise block every time.
template <typename Module>
struct Slot
{
    void prepare() { slot.prepare ({ sampleRate, (juce::uint32) blockSize, 2 }); }

    void processOneBlock()
    {
        juce::ScopedNoDenormals noDenormals;
        buffer.makeCopyOf (input, true);
        juce::dsp::AudioBlock<float> block (buffer);
        slot.process (juce::dsp::ProcessContextReplacing<float> (block));
    }

    Module slot;
    juce::AudioBuffer<float> input = noiseBlock();
    juce::AudioBuffer<float> buffer = input;
};

// The real-time factor, mean and 99th-percentile figures of a run's block times (sorted here).
inline void reportBlockTimes (benchmark::State& state, std::vector<double>& times)
{
    if (times.empty())
        return;
    double total = 0.0;
    for (auto t : times)
        total += t;
    const auto mean = total / (double) times.size();
    std::sort (times.begin(), times.end());
    const auto p99 = times[std::min (times.size() - 1, (size_t) ((double) times.size() * 0.99))];

    state.counters["realtime_x"] = (blockSize / sampleRate) / mean;
    state.counters["p99_over_mean"] = p99 / mean;
    // The median block is what the code costs when nothing else on a shared machine interrupts
    // it: the figure to compare between runs when the load changes.
    state.counters["median_realtime_x"] = (blockSize / sampleRate) / times[times.size() / 2];
}

// Runs `processOneBlock` per iteration, timing each block so that the mean, the 99th percentile
// and their ratio can be reported along with the real-time factor.
template <typename Fn>
void runBlocks (benchmark::State& state, Fn&& processOneBlock)
{
    std::vector<double> times;
    times.reserve (1 << 16);
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        processOneBlock();
        const auto end = std::chrono::steady_clock::now();
        times.push_back (std::chrono::duration<double> (end - start).count());
    }
    reportBlockTimes (state, times);
}

// A fixed piece of vector arithmetic on 16 kB that stays in the core's first-level cache and
// shares nothing with the code under test: when it runs slow, the machine is slow. The virtual
// processors of this host lose a third or more of their speed for seconds at a time (another
// guest on the same physical core), and every workload slows with them.
class MachineProbe
{
public:
    double run() noexcept
    {
        const auto start = std::chrono::steady_clock::now();
        for (int pass = 0; pass < 40; ++pass)
            for (auto& x : data)
                x = x * 0.999f + 0.0001f;
        benchmark::DoNotOptimize (data.data());
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }

private:
    std::array<float, 4096> data {};
};

// runBlocks with the probe run after every block (untimed). Besides runBlocks' figures it reports
// the real-time factor over the blocks whose probe ran at its full speed (`quiet_realtime_x`) and
// the share of such blocks (`quiet_share`): the code's own cost, which repeats between runs
// whatever the machine's phase, and how much of the run the machine was at full speed.
template <typename Fn>
void runBlocksBesideProbe (benchmark::State& state, Fn&& processOneBlock)
{
    MachineProbe probe;
    std::vector<double> times, probeTimes;
    times.reserve (1 << 16);
    probeTimes.reserve (1 << 16);
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        processOneBlock();
        const auto end = std::chrono::steady_clock::now();
        times.push_back (std::chrono::duration<double> (end - start).count());
        probeTimes.push_back (probe.run());
    }
    if (times.empty())
        return;

    const auto fastestProbe = *std::min_element (probeTimes.begin(), probeTimes.end());
    std::vector<double> quiet;
    quiet.reserve (times.size());
    for (size_t i = 0; i < times.size(); ++i)
        if (probeTimes[i] <= 1.1 * fastestProbe)
            quiet.push_back (times[i]);
    if (! quiet.empty())
    {
        std::nth_element (quiet.begin(), quiet.begin() + (std::ptrdiff_t) (quiet.size() / 2), quiet.end());
        state.counters["quiet_realtime_x"] = (blockSize / sampleRate) / quiet[quiet.size() / 2];
    }
    state.counters["quiet_share"] = (double) quiet.size() / (double) times.size();
    reportBlockTimes (state, times);
}
} // namespace BenchSupport
