// The main plug-in in its Standalone, which has no host to start a transport.
#include "support/StandalonePlayer.h"

#include <gtest/gtest.h>

// The noise slot is on by default, under the master level's 0.7; nothing else of the chain makes
// a sound of its own.
TEST (Standalone, TheNoiseSlotSoundsFromTheMomentAudioRuns) { StandalonePlayer::expectSoundOnlyInTheStandalone (-80.0f, -100.0f); }
