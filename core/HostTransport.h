#pragma once

// What the host's play head said for the current block, as a module product hands it to its
// effect on the audio thread.
struct HostTransport
{
    bool playing = false;
    double bpm = 120.0;
    double ppqPosition = 0.0;
};
