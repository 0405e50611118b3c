#pragma once

namespace juce
{
// JUCE's own one-message step of the Linux message loop (the library is built without modal
// loops, so runDispatchLoopUntil is not there).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce
