#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

// What the host's play head said for the current block, as the processor hands it to its
// effects on the audio thread.
struct HostTransport
{
    bool playing = false;
    double bpm = 120.0;
    double ppqPosition = 0.0;

    // Hosts can report a tempo of 0, a negative or a non-finite one while stopped or between
    // songs; tempo-synced effects divide by it, so only plausible values replace the last good one.
    static bool isUsableTempo (double tempo) noexcept { return std::isfinite (tempo) && tempo > 0.0 && tempo <= 1000.0; }

    // Audio thread. Without a play head, or a position from it, the host counts as stopped and
    // the tempo and position keep the last values.
    static HostTransport fromPlayHead (juce::AudioPlayHead* head, double lastBpm, double lastPosition)
    {
        HostTransport transport { false, lastBpm, lastPosition };
        if (head == nullptr)
            return transport;

        if (const auto info = head->getPosition())
        {
            transport.playing = info->getIsPlaying();
            if (const auto hostTempo = info->getBpm(); hostTempo && isUsableTempo (*hostTempo))
                transport.bpm = *hostTempo;
            if (const auto hostPosition = info->getPpqPosition(); hostPosition && std::isfinite (*hostPosition))
                transport.ppqPosition = *hostPosition;
        }
        return transport;
    }
};

// A Standalone has no host: the framework's player hands the processor a play head that never
// plays and knows no tempo, so whatever follows the transport (the noise's recordings, the
// half-time grid, the synced rates) would wait for a start that never comes. The Standalone
// instead runs as a host that plays from the moment audio starts, at 120 BPM, its position
// advancing with the samples processed. Audio thread, and prepareToPlay while audio is stopped.
class StandaloneTransport
{
public:
    static constexpr double tempo = 120.0;

    // Audio starts (again): the song starts from its beginning.
    void restart() noexcept { samplesPlayed = 0; }

    // The transport at the start of a block of numSamples, then moves on past it.
    HostTransport next (int numSamples, double sampleRate) noexcept
    {
        const auto seconds = sampleRate > 0.0 ? (double) samplesPlayed / sampleRate : 0.0;
        samplesPlayed += (std::uint64_t) std::max (0, numSamples);
        return { true, tempo, seconds * tempo / 60.0 };
    }

private:
    std::uint64_t samplesPlayed = 0;
};
