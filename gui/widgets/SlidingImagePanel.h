#pragma once

#include "gui/laf/ArrowLAF.h"
#include "gui/laf/CustomTypefaces.h"
#include "gui/widgets/SharedTick.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

// Hold-to-repeat timing of an arrow: after a press the next step is due `delayMs` later, then
// one every `intervalMs` while the arrow stays down. Times come from the caller, so tests can
// hand in their own clock.
class HoldRepeat
{
public:
    HoldRepeat (double delayMs, double intervalMs) : delay (delayMs), interval (intervalMs) {}

    void press (double nowMs) noexcept
    {
        held = true;
        due = nowMs + delay;
    }
    void release() noexcept { held = false; }
    bool isHeld() const noexcept { return held; }

    // True when a repeat step is due. One step at most per call: after a stall the arrow does
    // not fire a burst of steps.
    bool poll (double nowMs) noexcept
    {
        if (! held || nowMs < due)
            return false;
        due = std::max (due + interval, nowMs);
        return true;
    }

private:
    double delay, interval, due = 0.0;
    bool held = false;
};

// The carousel's arrow: a toggle button that steps on the press (not the release), so a held
// arrow's first step is immediate and releasing it never adds one more. Its own step runs
// before any listener hears of the click (the framework calls listeners last-added first, so
// the carousel could not be first by registering first).
class CarouselArrowButton : public juce::ToggleButton
{
public:
    CarouselArrowButton();

    std::function<void()> onStep;

    // One step, told to every listener exactly as a click is.
    void click();

protected:
    using juce::Button::clicked;
    void clicked (const juce::ModifierKeys&) override;
};

// A picture per option of a choice parameter, the option's name below it and a row of dots
// marking the current one; the arrows at the left and right edges step through the options
// (wrapping) and write the choice to the host as one complete gesture per step. The choice is
// followed through a parameter attachment, so host automation moves the picture on the
// message thread.
class SlidingImagePanel : public juce::Component,
                          public juce::Button::Listener,
                          public SharedTick
{
    TypefaceHolder typefaces;

public:
    SlidingImagePanel (std::vector<std::unique_ptr<juce::Drawable>> drawables, juce::AudioProcessorValueTreeState& apvts);
    ~SlidingImagePanel() override;

    // Binds the carousel to a choice parameter; may be called again to rebind (null unbinds).
    void setPresetChoices (juce::AudioParameterChoice* parameter);

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void buttonStateChanged (juce::Button*) override;

    // One 16 ms tick: the disabled fade and the held arrow's repeats (tests call it directly).
    // The timer runs only while either has something to do.
    void tick();
    void enablementChanged() override;

    CarouselArrowButton nextButton, prevButton;
    std::vector<std::unique_ptr<juce::Drawable>> drawables;
    ArrowLAF prevArrowLAF, nextArrowLAF;
    juce::String parameterID;
    juce::Colour selectedDotColour { juce::Colours::grey };
    std::vector<int> choiceSlots;
    std::vector<juce::String> choiceNames;
    juce::AudioProcessorValueTreeState& parameters;
    juce::Font nameFont;
    int currentIndex = 0;
    float scale = 1.0f;
    juce::Colour nameColour { 0xffe5ebf4 };
    float fadeCounter = 30.0f;

    // Milliseconds for the arrows' hold-to-repeat; replaceable so tests run on their own clock.
    std::function<double()> clock = [] { return juce::Time::getMillisecondCounterHiRes(); };

    static constexpr double repeatDelayMs = 300.0, repeatIntervalMs = 100.0;

private:
    void timerCallback() override;
    void step (int delta);
    void followParameter (float index);

    juce::AudioParameterChoice* choice = nullptr;
    std::unique_ptr<juce::ParameterAttachment> attachment;
    std::map<int, juce::Image> pictureCache;
    HoldRepeat prevRepeat { repeatDelayMs, repeatIntervalMs }, nextRepeat { repeatDelayMs, repeatIntervalMs };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SlidingImagePanel)
};
