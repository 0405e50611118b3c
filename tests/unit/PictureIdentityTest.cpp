// The picture watch itself: it must find a repaint that a change forgets, and pass every change
// that repaints what it alters.
#include "support/PictureIdentity.h"

#include <gtest/gtest.h>

namespace
{
// A lamp inside a frame: its colour is what it draws from.
struct Lamp : juce::Component
{
    juce::Colour colour { juce::Colours::red };
    void paint (juce::Graphics& g) override
    {
        g.setColour (colour);
        // Inset by 2.5, the 41 by 33 lamp draws a 36 by 28 ellipse whose extremes fall mid-pixel
        // at scale 1, so its rim blends with the frame beneath it.
        g.fillEllipse (getLocalBounds().toFloat().reduced (2.5f));
    }
};

struct Frame : juce::Component
{
    Lamp lamp;
    juce::Colour background { juce::Colours::darkgrey };
    Frame()
    {
        // The lamp gets its bounds in resized(), which setSize sets off, so a Frame is laid out as
        // soon as it is built.
        addAndMakeVisible (lamp);
        setSize (120, 80);
    }
    void resized() override { lamp.setBounds (30, 20, 41, 33); }
    void paint (juce::Graphics& g) override
    {
        // The gradient ends at y = 80 whatever the height: a frame grown to 90 fills its last rows
        // with the darker colour.
        g.setGradientFill (juce::ColourGradient (background, 0.0f, 0.0f, background.darker(), 0.0f, 80.0f, false));
        g.fillRoundedRectangle (getLocalBounds().toFloat().reduced (2.0f), 9.0f);
        g.setColour (juce::Colours::white);
        g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (3.3f), 7.0f, 1.5f);
    }
};

// Repaints on its own 16 ms timer only while it fades, then rests.
struct FadingFrame : Frame, juce::Timer
{
    int step = 0;
    bool forgetsLastStep = false;
    FadingFrame() { startTimer (60000); } // only the watch's own tick steps it
    void timerCallback() override
    {
        // From step 4 on, a tick returns before it changes or repaints anything.
        if (step == 4)
            return;
        ++step;
        // Alpha goes 0.8, 0.6, 0.4, 0.2 over steps 1 to 4. The colour changes on the last step
        // even when its repaint is left out, so the picture on show goes stale.
        lamp.colour = juce::Colours::red.withAlpha (1.0f - 0.2f * (float) step);
        if (! (forgetsLastStep && step == 4))
            lamp.repaint();
    }
};
} // namespace

TEST (PictureIdentity, FindsAForgottenRepaintAndPassesEveryRepaintedChange)
{
    const struct
    {
        const char* name;
        std::function<void (Frame&)> change;
        // The answer expected of the watch: false where the change alters more than it repaints.
        bool identical;
    } cases[] {
        { "nothing changes", [] (Frame&) {}, true },
        { "the lamp changes and repaints", [] (Frame& f) { f.lamp.colour = juce::Colours::green; f.lamp.repaint(); }, true },
        { "the lamp changes and forgets to repaint", [] (Frame& f) { f.lamp.colour = juce::Colours::green; }, false },
        { "the frame changes, only the lamp repaints",
          [] (Frame& f) { f.background = juce::Colours::blue; f.lamp.repaint(); }, false },
        { "a part of the frame repaints across its fill", [] (Frame& f) { f.repaint (20, 10, 37, 30); }, true },
        { "the frame changes a little, only a part repaints",
          [] (Frame& f) { f.background = f.background.brighter (0.02f); f.repaint (20, 10, 37, 30); }, false },
        { "the lamp moves", [] (Frame& f) { f.lamp.setTopLeftPosition (50, 30); }, true },
        { "the frame grows", [] (Frame& f) { f.setSize (160, 90); }, true },
        { "the lamp hides", [] (Frame& f) { f.lamp.setVisible (false); }, true },
    };

    // At 1.5 the right edge of the partial repaint, 20 + 37 = 57, lands on 85.5, inside a pixel;
    // at 1 and 2 it lands between pixels.
    for (const auto scale : { 1.0f, 2.0f, 1.5f })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.name) + " at scale " + juce::String (scale));
            Frame frame;
            // The watch is built before the change and ticked after it, so there is an earlier
            // picture that can go stale.
            PictureIdentity::Watch watch (frame, scale);
            c.change (frame);
            watch.tick();
            EXPECT_EQ ((bool) watch.matchesFreshPicture(), c.identical);
        }
}

TEST (PictureIdentity, TicksTheTimersAndSeesTheRestThatFollows)
{
    for (const auto forgets : { false, true })
    {
        SCOPED_TRACE (forgets ? "the last step forgets its repaint" : "every step repaints");
        FadingFrame frame;
        frame.forgetsLastStep = forgets;
        PictureIdentity::Watch watch (frame);
        bool allIdentical = true;
        // Four ticks fade the lamp and two more find it at rest.
        for (int i = 0; i < 6; ++i)
        {
            watch.tick();
            // Once false this stays false, so a mismatch in an early tick is not hidden by a later
            // match.
            allIdentical = allIdentical && watch.matchesFreshPicture();
            if (i == 0)
            {
                EXPECT_FALSE (watch.lastRepainted().isEmpty()) << "step " << i;
            }
        }
        EXPECT_EQ (frame.step, 4);
        EXPECT_EQ (allIdentical, ! forgets);
        // This is about the sixth tick, at rest in both variants, so it holds even where the
        // picture is stale.
        EXPECT_TRUE (watch.lastRepainted().isEmpty()) << "a settled fade asks for nothing";
    }
}
