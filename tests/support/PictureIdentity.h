#pragma once

// A window's picture kept the way a screen keeps it: painted afresh only where a component asked
// for a repaint. A repaint that a change forgets leaves stale pixels behind, which a comparison
// with a picture of the whole window painted afresh finds.
//
//     PictureIdentity::Watch watch (window);       // window: a top-level component, not on the desktop
//     processor.someParameter->setValueNotifyingHost (0.3f);
//     watch.tick();                                // the window's 16 ms timers and posted messages
//     EXPECT_TRUE (watch.matchesFreshPicture());
//     EXPECT_TRUE (watch.lastRepainted().isEmpty()); // nothing asked to be painted at rest

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace PictureIdentity
{
class Watch
{
public:
    // Makes the window visible (its repaints then reach the watch) and paints the whole picture
    // once, at `scale` pixels per unit.
    explicit Watch (juce::Component& window, float scale = 1.0f);
    ~Watch();

    // One tick of the window: every running timer that a component of the window is fires once,
    // then the message loop runs for 17 ms, so that every other timer fires too and the messages
    // posted (async updates) are delivered.
    void tick();

    // Paints the areas repainted since the last call into the kept picture and compares it,
    // pixel for pixel, with the whole window painted afresh. The one exception is the renderer's
    // seam: a path fill cut by the left or right edge of a repainted area may differ there by up to 3
    // of 255 in a channel (as on screen), until that column is repainted inside an area.
    ::testing::AssertionResult matchesFreshPicture();

    // What the last matchesFreshPicture() painted, in the window's coordinates.
    const juce::RectangleList<int>& lastRepainted() const noexcept { return repainted; }

    // The kept picture as it stands.
    const juce::Image& picture() const noexcept { return kept; }

    class Recorder;
    class MoveRecorder;

private:
    juce::Image paintWhole() const;
    void paintInto (juce::Image&, const juce::RectangleList<int>& area) const;

    juce::Component::SafePointer<juce::Component> window;
    Recorder* recorder = nullptr; // owned by the window
    std::unique_ptr<MoveRecorder> moves;
    float scale;
    juce::Image kept;
    juce::RectangleList<int> repainted;
    juce::RectangleList<int> seams; // in pixels
};
} // namespace PictureIdentity
