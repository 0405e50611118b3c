/*
 * Runs the panel for tape stop, volume drift and dropouts, whose knobs and switches are bound
 * straight to the parameter tree. A tick copies the master level and the current times and
 * intervals into the looks, then lets the change watch compare them with what it last saw. Clicks
 * on the sync switches decide which of two knobs sharing a place is visible. The manual dropout
 * button has no binding: its mouse state is written to the parameter by hand. The constructor has
 * to set up the watch before the first tick, and that tick before the levels are settled.
 */
#include "gui/tabs/LastParametersTab.h"

#include "core/PluginProcessor.h"
#include "core/UtilityFunctions.h"
#include "gui/laf/UiScale.h"
#include "gui/tabs/EffectPage.h"
#include "gui/tabs/SectionPicture.h"

#include <cmath>

// The order is tied to the parameter's choices, since the choice index is used to look a name up
// here. Names come in threes, plain, T and D, so index 9 is "1/4", 10 is "1/4T" and 11 is "1/4D".
const juce::StringArray LastParametersTab::intervalNames {
    "1/32", "1/32T", "1/32D", "1/16", "1/16T", "1/16D", "1/8", "1/8T", "1/8D", "1/4", "1/4T", "1/4D",
    "1/2",  "1/2T",  "1/2D",  "1/1",  "1/1T",  "1/1D",  "2/1", "2/1T", "2/1D", "4/1", "4/1T", "4/1D"
};

juce::String LastParametersTab::speedText (float milliseconds)
{
    // NaN and infinity have no defined conversion to int, so they leave the caption empty.
    if (! std::isfinite (milliseconds))
        return {};
    // The fraction is cut and not rounded: 999.9 reads "999 ms".
    return juce::String ((int) std::trunc (milliseconds)) + " ms";
}

juce::String LastParametersTab::intervalText (float choiceValue)
{
    // Checked as a float, before the cast: -0.5 would otherwise truncate to 0 and read "1/32". Of
    // the 24 entries, 23.0 gives "4/1" and 24.0 gives an empty string.
    if (! std::isfinite (choiceValue) || choiceValue < 0.0f || choiceValue >= (float) intervalNames.size())
        return {};
    return intervalNames[(int) choiceValue];
}

LastParametersTab::LastParametersTab (ZUVBasePluginAudioProcessor& p) : processor (p)
{
    // The destructor walks these two lists to detach looks and listeners, so a control added to
    // the panel has to be entered here as well as in the look tables below.
    sliders.addArray (std::initializer_list<juce::Slider*> { &startSpeedSlider, &stopSpeedSlider, &startIntervalSlider, &stopIntervalSlider,
                        &driftRippleSlider, &widthSlider, &dropoutLevelSlider, &dropoutModeSlider });
    buttons.addArray (std::initializer_list<juce::Button*> { &playStopButton, &startSyncButton, &stopSyncButton, &manualDropoutButton,
                        &driftRippleModeButton });

    startTimer();

    const std::pair<juce::Button*, juce::LookAndFeel*> buttonLooks[] {
        { &playStopButton, &playStopLAF },        { &startSyncButton, &startSyncLAF },
        { &stopSyncButton, &stopSyncLAF },        { &manualDropoutButton, &manualDropoutLAF },
        { &driftRippleModeButton, &driftRippleModeLAF }
    };
    for (auto [button, look] : buttonLooks)
    {
        addAndMakeVisible (*button);
        button->setLookAndFeel (look);
        button->addListener (this);
        // The manual dropout button is momentary: it acts while held and keeps no toggle state.
        // The others must toggle, because their bindings carry the toggle state to the parameter.
        button->setClickingTogglesState (button != &manualDropoutButton);
    }
    playStopLAF.labelStyle = 1;

    // Added after the buttons, so where boxes overlap the sliders take the pointer.
    const std::pair<juce::Slider*, juce::LookAndFeel*> sliderLooks[] {
        { &startSpeedSlider, &startSpeedLAF },       { &stopSpeedSlider, &stopSpeedLAF },
        { &startIntervalSlider, &startIntervalLAF }, { &stopIntervalSlider, &stopIntervalLAF },
        { &driftRippleSlider, &driftRippleLAF },     { &widthSlider, &widthLAF },
        { &dropoutLevelSlider, &dropoutLevelLAF },   { &dropoutModeSlider, &dropoutModeLAF }
    };
    for (auto [slider, look] : sliderLooks)
    {
        addAndMakeVisible (*slider);
        // The dropout mode is a horizontal slider; the rest turn by dragging in either direction.
        slider->setSliderStyle (slider == &dropoutModeSlider ? juce::Slider::LinearHorizontal
                                                             : juce::Slider::RotaryHorizontalVerticalDrag);
        slider->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        // For the rotary knobs this is the drag distance, in pixels, that covers the full range.
        slider->setMouseDragSensitivity (500);
        slider->setLookAndFeel (look);
    }
    // The tape-stop knobs show their time or interval on a second line, never a value of their own.
    for (auto* look : { &startSpeedLAF, &stopSpeedLAF, &startIntervalLAF, &stopIntervalLAF })
        look->valueSuffix = {};
    driftRippleLAF.valueSuffix = "%";

    playStopButton.setHelpText ("Controls the tapestop Play/Stop state.");
    startSpeedSlider.setHelpText ("Set the tapestop start speed in ms.");
    stopSpeedSlider.setHelpText ("Set the tapestop stop speed in ms.");
    startIntervalSlider.setHelpText ("Set the tapestop start time in intervals.");
    stopIntervalSlider.setHelpText ("Set the tapestop stop time in intervals.");
    startSyncButton.setHelpText ("Choose between syncing the tapestop start speed to the host or setting it in ms.");
    stopSyncButton.setHelpText ("Choose between syncing the tapestop stop speed to the host or setting it in ms.");
    driftRippleSlider.setHelpText ("Set the volume drift and ripple amount.");
    driftRippleModeButton.setHelpText ("Choose the intensity of the volume drift and ripple: 'Slow' ads a slow volume "
                                       "variation with almost no ripple. 'Fast' adds a lot of ripple.");
    widthSlider.setHelpText ("Set the volume drift and ripple width.");
    dropoutLevelSlider.setHelpText ("Controls both the intensity of the volume droputs as well as the frequency.");
    dropoutModeSlider.setHelpText ("Choose between 4 different dropout styles: Fast, slow decay & rise, fast decay & "
                                   "slow rise, slow decay & fast rise.");
    manualDropoutButton.setHelpText ("Manually trigger a dropout.");

    // The bindings come after the listeners were added, so a stored sync state that flips a switch
    // here already reaches buttonClicked.
    auto& apvts = p.apvts;
    Utility::attachSliders (startSpeedAttachment, TapestopIDs::tapeStop_startSpeed, startSpeedSlider, apvts);
    Utility::attachSliders (stopSpeedAttachment, TapestopIDs::tapeStop_stopSpeed, stopSpeedSlider, apvts);
    Utility::attachSliders (startIntervalAttachment, TapestopIDs::tapeStop_startInterval, startIntervalSlider, apvts);
    Utility::attachSliders (stopIntervalAttachment, TapestopIDs::tapeStop_stopInterval, stopIntervalSlider, apvts);
    Utility::attachButtons (playStopAttachment, TapestopIDs::tapeStop_stop, playStopButton, apvts);
    Utility::attachButtons (startSyncAttachment, TapestopIDs::tapeStop_startSync, startSyncButton, apvts);
    Utility::attachButtons (stopSyncAttachment, TapestopIDs::tapeStop_stopSync, stopSyncButton, apvts);
    Utility::attachButtons (driftRippleModeAttachment, DropoutIDs::drift_and_ripple_modes, driftRippleModeButton, apvts);
    Utility::attachSliders (driftRippleAttachment, DropoutIDs::drift_and_ripple_level, driftRippleSlider, apvts);
    Utility::attachSliders (widthAttachment, DropoutIDs::width_level, widthSlider, apvts);
    Utility::attachSliders (dropoutModeAttachment, DropoutIDs::dropout_modes, dropoutModeSlider, apvts);
    Utility::attachSliders (dropoutLevelAttachment, DropoutIDs::dropout_level, dropoutLevelSlider, apvts);

    // Called for each change of the button's mouse state, including the pointer entering and
    // leaving, which is why writeManualDropout filters what it passes on.
    manualDropoutButton.onStateChange = [this] { writeManualDropout(); };

    // The panel is drawn dark in both themes of the window.
    const auto whitesmoke = juce::Colours::whitesmoke.withAlpha ((juce::uint8) 0xe6);
    dropoutLevelLAF.thumbColour = whitesmoke;
    startSpeedLAF.thumbColour = whitesmoke;
    driftRippleLAF.thumbColour = whitesmoke;
    dropoutLevelLAF.setDarkUI (true);
    for (auto* look : { &startSpeedLAF, &stopSpeedLAF, &startIntervalLAF, &stopIntervalLAF, &driftRippleLAF })
        look->setDarkUI (true);
    dropoutModeLAF.applyPalette (true);
    widthLAF.applyPalette (true);
    driftRippleModeLAF.installPalette (true);

    // A switch whose stored value equals its initial state sends no click when bound, so the
    // visibility is set once here regardless.
    applySyncVisibility();
    // These steps depend on their order. The watch must exist for the check at the end of
    // timerCallback to have something to compare, and timerCallback must load the master level
    // before settleLevel takes it as already shown.
    watchLooks();
    timerCallback();
    // A panel that opens shows its names, not every value as if the master level had just moved.
    EffectPage::settleLevel (dropoutLevelLAF);
    EffectPage::settleLevel (driftRippleLAF);
}

LastParametersTab::~LastParametersTab()
{
    // The tick goes first, as it writes to the looks. The looks are then detached while both they
    // and the controls exist, since a control must not keep a pointer to a look that is gone.
    stopTimer();
    // The handler writes to a parameter; without it, a state change during teardown cannot reach
    // the host.
    manualDropoutButton.onStateChange = nullptr;
    for (auto* slider : sliders)
        slider->setLookAndFeel (nullptr);
    for (auto* button : buttons)
    {
        button->removeListener (this);
        button->setLookAndFeel (nullptr);
    }
}

void LastParametersTab::writeManualDropout()
{
    // Looked up at each call; where the tree lacks this parameter, the button does nothing.
    auto* trigger = processor.apvts.getParameter (DropoutIDs::dropout_triggerManualDropout);
    if (trigger == nullptr)
        return;
    // Held down: 1; released, or the pointer only passing over: 0. Only real changes reach the
    // host, so hovering does not fill an automation lane.
    const auto wanted = manualDropoutButton.getState() == juce::Button::buttonDown ? 1.0f : 0.0f;
    // Hovering over an idle button gives 0 against a stored 0 and ends here. Pressing gives 1 and
    // writes, holding adds nothing, and releasing gives 0 and writes again. The exact comparison
    // works because 0 and 1 are the only values written from here.
    if (trigger->getValue() == wanted)
        return;
    // Hosts use the gesture marks to tell a user's move from other changes when recording
    // automation. Press and release are two short gestures, not one that lasts while the button is
    // held.
    trigger->beginChangeGesture();
    trigger->setValueNotifyingHost (wanted);
    trigger->endChangeGesture();
}

void LastParametersTab::watchLooks()
{
    // What reaches the looks only through the tick: the master level, the value text a level
    // move shows for a moment, and the captions.
    changes.watch (*this, [this] (DrawnFrom& d)
                   {
                       // These readings are registered under the panel itself and not per control,
                       // so a difference in one of them counts as a change of the whole panel.
                       d << dropoutLevelLAF.masterLevel << widthLAF.masterLevel << driftRippleLAF.masterLevel
                         << dropoutLevelLAF.getShownText (dropoutLevelSlider)
                         << driftRippleLAF.getShownText (driftRippleSlider);
                       for (const auto* look : { &startSpeedLAF, &stopSpeedLAF, &startIntervalLAF, &stopIntervalLAF })
                           d << look->caption;
                       SectionPicture::readControls (d, *this);
                   });
}

void LastParametersTab::applySyncVisibility()
{
    // Each side shows either its time in milliseconds or its note interval, in one place.
    startSpeedSlider.setVisible (! startSyncButton.getToggleState());
    // The two conditions are opposites, so exactly one knob of a side is visible, and resized
    // gives both the same box. With start sync on, the interval knob shows and the millisecond
    // knob hides.
    startIntervalSlider.setVisible (startSyncButton.getToggleState());
    stopSpeedSlider.setVisible (! stopSyncButton.getToggleState());
    stopIntervalSlider.setVisible (stopSyncButton.getToggleState());
}

void LastParametersTab::buttonClicked (juce::Button*)
{
    // The sync bindings report host and preset changes with a click too, so the knobs follow them.
    applySyncVisibility();
}

void LastParametersTab::timerCallback()
{
    // Loaded once, so the three looks draw with the same level within a tick.
    const auto m = processor.mainLevelValue.load (std::memory_order_relaxed);
    dropoutLevelLAF.masterLevel = m;
    widthLAF.masterLevel = m;
    driftRippleLAF.masterLevel = m;

    // An absent parameter reads as 0, which the captions show as "0 ms" or "1/32".
    const auto raw = [this] (const juce::String& id) {
        auto* value = processor.apvts.getRawParameterValue (id);
        return value != nullptr ? value->load (std::memory_order_relaxed) : 0.0f;
    };
    // All four captions are refreshed, those of hidden knobs too, so a knob that a sync switch
    // brings up already has the right text.
    startSpeedLAF.caption = speedText (raw (TapestopIDs::tapeStop_startSpeed));
    stopSpeedLAF.caption = speedText (raw (TapestopIDs::tapeStop_stopSpeed));
    startIntervalLAF.caption = intervalText (raw (TapestopIDs::tapeStop_startInterval));
    stopIntervalLAF.caption = intervalText (raw (TapestopIDs::tapeStop_stopInterval));

    // Last, so that it compares the levels and captions just stored; run earlier, a change would
    // wait for the next tick.
    changes.check();
}

void LastParametersTab::resized()
{
    const auto s = Ui::scaleOf (*this);
    const auto area = getLocalBounds();
    // Takes left, top, width, height and reorders them, because getFigmaPosition expects the left
    // edge last.
    const auto at = [&] (int x, int y, int w, int h) { return Utility::getFigmaPosition (s, area, y, w, h, x); };
    // Halves a row without a gap or overlap. An odd pixel goes to the right side: a row 127 wide
    // gives 63 and 64.
    const auto splitRow = [] (juce::Rectangle<int> row, juce::Component& left, juce::Component& right) {
        const auto half = row.getWidth() / 2;
        left.setBounds (row.withWidth (half));
        right.setBounds (row.withTrimmedLeft (half));
    };

    // This box ends at 82 (10 + 72) while the knob row starts at 74; in those 8 units the knobs
    // are on top and get the pointer.
    playStopButton.setBounds (at (11, 10, 145, 72));
    splitRow (at (20, 74, 126, 80), startSpeedSlider, stopSpeedSlider);
    // Copied from the millisecond knobs after splitRow has placed them, so switching sync swaps
    // the knobs without any shift.
    startIntervalSlider.setBounds (startSpeedSlider.getBounds());
    stopIntervalSlider.setBounds (stopSpeedSlider.getBounds());
    splitRow (at (12, 168, 143, 80), startSyncButton, stopSyncButton);
    dropoutLevelSlider.setBounds (at (42, 390, 82, 111));
    dropoutModeSlider.setBounds (at (11, 485, 145, 45));
    manualDropoutButton.setBounds (at (23, 525, 120, 65));
    // Starts at 218, inside the sync switches' row, which reaches down to 248; the shared strip
    // belongs to the knob, as the sliders lie in front.
    driftRippleSlider.setBounds (at (52, 218, 63, 74));
    driftRippleModeButton.setBounds (at (12, 295, 143, 80));
    widthSlider.setBounds (at (11, 340, 145, 45));
}

void LastParametersTab::paint (juce::Graphics& g)
{
    const auto s = Ui::scaleOf (*this);
    const auto area = getLocalBounds();
    g.setColour (juce::Colour (0xcc525c66));
    // Top and height of the three frames in design units; left edge 1 and width 165 are common to
    // them. They end at 207, 375 and 568, which leaves gaps of 9 and 10 between them. Corner
    // radius and line width are multiplied by the scale as well, so the frames keep their look at
    // other window sizes.
    for (auto [y, h] : { std::pair { 2, 205 }, std::pair { 216, 159 }, std::pair { 385, 183 } })
        g.drawRoundedRectangle (Utility::getFigmaPosition (s, area, y, 165, h, 1).toFloat(), 17.0f * s, s);
}
