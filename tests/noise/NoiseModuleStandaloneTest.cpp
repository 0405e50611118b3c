// The noise module in its Standalone, which has no host to start a transport.
#include "support/StandalonePlayer.h"

#include <gtest/gtest.h>

// The default vinyl at its default level; nothing at all outside the Standalone.
TEST (NoiseModuleStandalone, AddsItsNoiseFromTheMomentAudioRuns)
{
    StandalonePlayer::expectSoundOnlyInTheStandalone (-60.0f, -199.0f);
}
