/*
 * Checks the texts, colours, visibility and animation state that the reverb, half-time,
 * resampling, EQ and tape-stop views derive from parameters, transport fields and output blocks.
 * Most fixture tests follow one path: write a parameter or a processor field, build the view on
 * the shared processor, call timerCallback() by hand and read the view's members. Where a test
 * reads a control straight after a parameter change, with no timer call between, it demands that
 * the change itself updates the control. Because the processor outlives the single test, state
 * carries over unless SetUp() resets it or the test undoes it.
 */
#include "core/PluginProcessor.h"
#include "gui/laf/LafCommon.h"
#include "gui/laf/SliderLAF.h"
#include "gui/tabs/EQSection.h"
#include "gui/tabs/HalfTimePage.h"
#include "gui/tabs/LastParametersTab.h"
#include "gui/tabs/ModulationPages.h"
#include "gui/tabs/ResamplingPage.h"
#include "gui/tabs/ReverbPages.h"
#include "support/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace WidgetTestSupport;

namespace
{
// Holds one processor for the whole suite, so a test sees whatever the previous one left behind
// except what SetUp() puts back. The views are locals of the tests and are gone before the
// processor is deleted.
class ReverbHalfTimeResampling : public testing::Test
{
protected:
    static void SetUpTestSuite() { processor = new ZUVBasePluginAudioProcessor(); }
    static void TearDownTestSuite()
    {
        delete processor;
        processor = nullptr;
    }
    void SetUp() override
    {
        // Goes through the notifying setter so that listeners inside the processor hear the reset
        // too, not just the stored values.
        for (auto* parameter : processor->getParameters())
            parameter->setValueNotifyingHost (parameter->getDefaultValue());
        // These four are fields of the processor and not parameters, so the loop above does not
        // reach them. The tests write them directly in place of a host's play head and master
        // level.
        processor->mainLevelValue = 1.0f;
        processor->isPlaying = false;
        processor->bpm = 120.0;
        processor->ppqPosition = 0.0;
    }

    static ZUVBasePluginAudioProcessor& p() { return *processor; }
    // Returns the value in the parameter's own units, not the 0..1 form. The id must exist, since
    // the pointer is dereferenced unchecked.
    static float value (const juce::String& id) { return processor->apvts.getRawParameterValue (id)->load(); }
    static void set (const juce::String& id, float plainValue)
    {
        auto* parameter = processor->apvts.getParameter (id);
        // ASSERT_NE leaves just this helper, and it compiles here because the function returns
        // void. The calling test runs on after a failure.
        ASSERT_NE (parameter, nullptr) << id;
        // The host-facing setter takes 0..1, so the plain value goes through the parameter's own
        // range first.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    static inline ZUVBasePluginAudioProcessor* processor = nullptr;
};
} // namespace

TEST (SectionTexts, CutFrequencies)
{
    // The cases pin two rules. Hertz are rounded to one decimal (20.04 gives 20.0, 20.05 gives
    // 20.1), while kilohertz drop their fraction (10999 gives 10kHz). The switch between the units
    // lies above 10000.9, so exactly 10000 still reads in hertz.
    const std::pair<double, const char*> cases[] { { 765.0, "765.0Hz" },   { 14000.0, "14kHz" },   { 10000.0, "10000.0Hz" },
                                                   { 10999.0, "10kHz" },   { 10000.9, "10000.9Hz" }, { 20.04, "20.0Hz" },
                                                   { 20.05, "20.1Hz" },    { 20000.0, "20kHz" } };
    for (const auto& [hertz, text] : cases)
        EXPECT_EQ (EQSection::cutFrequencyText (hertz), text) << hertz;
}

// What every readout shows for a value at a level. Values arrive as the parameters store them,
// in single precision (0.7f is 0.69999999), which is where a truncated readout loses a unit.
TEST_F (ReverbHalfTimeResampling, ReadoutsOfAValueInItsRangeAtALevel)
{
    // Selects the code path that turns a case into text; the switch in the lambda below has one
    // branch for each name.
    enum class Shown
    {
        smallKnob, mediumKnob, largeKnob, whiteKnob, sectionLabel, widthLabel
    };
    struct Case
    {
        Shown where;
        // The range matters to the four knob kinds alone. The section label gets the bare value,
        // and the width label uses the range of the page's own slider.
        double minimum, maximum;
        float value, level;
        const char* text;
    };
    // The rows demand truncation that forgives single-precision error: 0.7f times 100 is 69.999999
    // and must read 70%, yet 0.735 must read 73% and not 74%. The level multiplies before the cut,
    // so 0.75 at 0.84 gives 63%. A knob drops the sign (-0.7 reads 70%); a dB label keeps it but
    // cuts towards zero, so -6.5 at 0.7 is -4.55 and reads -4dB, and -0.9 reads 0dB without a
    // minus.
    const Case cases[] {
        { Shown::largeKnob, 0, 1, 0.7f, 1.0f, "70%" },       // the master knob at its default
        { Shown::largeKnob, 0, 100, 100.0f, 0.7f, "70%" },   // a simple page's level at the default master level
        { Shown::largeKnob, 0, 100, 100.0f, 0.9f, "90%" },
        { Shown::largeKnob, 0, 100, 100.0f, 0.53f, "53%" },
        { Shown::largeKnob, 0, 1, 1.0f, 0.7f, "70%" },
        { Shown::smallKnob, 0, 1, 1.0f, 0.7f, "70%" },
        { Shown::smallKnob, 0, 1, 0.29f, 1.0f, "29%" },
        { Shown::smallKnob, 0, 1, 0.53f, 1.0f, "53%" },
        { Shown::smallKnob, 0, 1, 0.75f, 0.84f, "63%" },
        { Shown::smallKnob, -1, 0, -0.7f, 1.0f, "70%" },
        { Shown::smallKnob, 0, 1, 0.735f, 1.0f, "73%" },
        { Shown::mediumKnob, 0, 1, 1.0f, 0.7f, "70%" },
        { Shown::whiteKnob, 0, 1, 0.59f, 1.0f, "59%" },
        { Shown::sectionLabel, 0, 1, -6.5f, 0.7f, "-4dB" },
        { Shown::sectionLabel, 0, 1, 6.5f, 0.7f, "4dB" },
        { Shown::sectionLabel, 0, 1, 50.0f, 0.7f, "35%" },
        { Shown::sectionLabel, 0, 1, 100.0f, 1.0f, "100%" },
        { Shown::sectionLabel, 0, 1, 100.0f, 0.53f, "53%" },
        { Shown::sectionLabel, 0, 1, -0.9f, 1.0f, "0dB" },
        { Shown::sectionLabel, 0, 1, 12.0f, 0.0f, "0dB" },
        { Shown::widthLabel, 0, 100, 100.0f, 0.7f, "70%" },
        { Shown::widthLabel, 0, 100, 100.0f, 0.0f, "0%" },
        { Shown::widthLabel, 0, 100, 59.0f, 1.0f, "59%" },
    };

    const auto sliderAt = [] (const Case& c) {
        auto slider = std::make_unique<juce::Slider> (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        // The range has to come first, because setValue() clamps to the current range: a fresh
        // slider spans 0 to 10 and would turn 100 into 10 and -0.7 into 0.
        slider->setRange (c.minimum, c.maximum);
        // Widening the float keeps its rounding error, which is the very thing these rows test.
        slider->setValue ((double) c.value, juce::dontSendNotification);
        return slider;
    };
    const auto shown = [&] (const Case& c) -> juce::String {
        // The slider made inside a return statement lives until that statement ends, long enough
        // for getValueText() to read it.
        switch (c.where)
        {
            case Shown::smallKnob: { SepiaSliderSmallLAF k; k.masterLevel = c.level; return k.getValueText (*sliderAt (c)); }
            case Shown::mediumKnob: { SepiaSliderMediumLAF k; k.masterLevel = c.level; return k.getValueText (*sliderAt (c)); }
            case Shown::largeKnob: { SepiaSliderLargeLAF k; k.masterLevel = c.level; return k.getValueText (*sliderAt (c)); }
            // This look-and-feel is given no level, so the row's level must be 1 for the expected
            // text to make sense.
            case Shown::whiteKnob: { FigmaSliderWhiteSmallLAF k; return k.getValueText (*sliderAt (c)); }
            case Shown::sectionLabel:
                // The unit is taken from the end of the expected text: "-4dB" asks for dB, "35%"
                // for percent.
                return Readout::text ((double) c.value, c.level, juce::String (c.text).endsWith ("dB") ? "dB" : "%");
            case Shown::widthLabel:
            {
                set (WobbleProcessorIDs::stereo, 1.0f); // the width knob turns only with stereo on
                set (WobbleProcessorIDs::width, c.value);
                p().mainLevelValue = c.level;
                AdvancedTab_2 page (p(), true);
                page.setBounds (0, 0, 155, 455);
                // The timer runs between press and release, so the label is refreshed while the
                // knob is held. The text must still be there after the release, when it is read.
                page.widthSlider.mouseDown (mouseEvent (page.widthSlider, { 5.0f, 5.0f }, { 5.0f, 5.0f }));
                page.timerCallback();
                page.widthSlider.mouseUp (mouseEvent (page.widthSlider, { 5.0f, 5.0f }, { 5.0f, 5.0f }));
                return page.widthLabel.getText();
            }
        }
        // Every name in the enum returns above; this line satisfies the return type for a value
        // outside it.
        return {};
    };

    for (const auto& c : cases)
        EXPECT_EQ (shown (c), juce::String (c.text)) << (int) c.where << ": " << c.value << " in " << c.minimum << ".." << c.maximum
                                                      << " at " << c.level;
}

TEST (SectionTexts, TapeStopTimesAndIntervals)
{
    // Milliseconds are cut, not rounded: 399.9 reads 399 ms.
    const std::pair<float, const char*> speeds[] { { 400.0f, "400 ms" }, { 399.9f, "399 ms" }, { 0.0f, "0 ms" },
                                                   { 8000.0f, "8000 ms" } };
    for (const auto& [ms, text] : speeds)
        EXPECT_EQ (LastParametersTab::speedText (ms), text);

    // The choice is an index that loses its fraction, so 13.7 picks entry 13. Index 23 is the last
    // entry; 24, -1 and NaN must give an empty text. NaN needs care because it fails every ordered
    // comparison and has no defined conversion to an integer.
    const std::pair<float, const char*> intervals[] { { 0.0f, "1/32" }, { 9.0f, "1/4" }, { 12.0f, "1/2" }, { 13.7f, "1/2T" },
                                                      { 23.0f, "4/1D" }, { 24.0f, "" },   { -1.0f, "" },
                                                      { std::numeric_limits<float>::quiet_NaN(), "" } };
    for (const auto& [choice, text] : intervals)
        EXPECT_EQ (LastParametersTab::intervalText (choice), text) << choice;

    // The half-time page has a table of its own with seven entries, so index 0 means 1/8 here and
    // 1/32 above.
    const std::pair<float, const char*> halfTime[] { { 0.0f, "1/8" }, { 1.0f, "1/8T" }, { 6.0f, "4/1" }, { 7.0f, "" } };
    for (const auto& [choice, text] : halfTime)
        EXPECT_EQ (SimpleTab_5::intervalName (choice), text) << choice;
}

// The picture's amounts from the processor's ratios (1 = untouched), with the master level folded
// into the ratios by the processor.
TEST_F (ReverbHalfTimeResampling, ResamplingAmounts)
{
    struct Case
    {
        // The first three are inputs in parameter units, the last two the amounts expected from
        // them.
        float downsample, crush, master, degradeAmount, crushAmount;
    };
    // The last row shows the master at work: full downsampling gives 0.9 at level 1 and 0.45 at
    // level 0.5.
    const Case cases[] { { -100, 100, 1.0f, 0.9f, 1.0f }, { 0, 50, 1.0f, 0.0f, 0.6f }, { 0, 0, 1.0f, 0.0f, 0.0f },
                         { -100, 0, 0.5f, 0.45f, 0.0f } };
    for (const auto& c : cases)
    {
        // The level goes in through its parameter and not through mainLevelValue, since the ratios
        // are what must carry it.
        set ("mainLevel", c.master);
        set ("resampleDownsample", c.downsample);
        set ("resampleBitCrush", c.crush);
        // The ratios are read with no block processed, so the parameter changes themselves must
        // have updated them.
        auto& r = p().resamplingChoice.dsp;
        const auto amounts = SimpleTab_6::amountsFor (r.effectiveDegradeFactor.load(), r.effectiveCrushFactor.load());
        EXPECT_NEAR (amounts.degrade, c.degradeAmount, 1e-4f) << c.downsample << " at " << c.master;
        EXPECT_NEAR (amounts.crush, c.crushAmount, 1e-4f) << c.crush << " at " << c.master;
    }
    // A NaN ratio has to come out as no degradation at all rather than spread into the drawing.
    EXPECT_EQ (SimpleTab_6::amountsFor (std::numeric_limits<float>::quiet_NaN(), 2.0f).degrade, 0.0f);
}

// The decay knob reads seconds of the range of the type the parameter names, scaled by the
// master level, also before the engine has taken that type (no audio has run here).
TEST_F (ReverbHalfTimeResampling, DecayReadsSecondsOfTheType)
{
    // The decay is a percentage of the type's range, and the result is scaled by the master and
    // shown to one decimal. Hall at 66.67 gives 1.1 + 0.6667 * 3.7 = 3.57, shown as 3.6s; Room at
    // 50 gives 1.0, and half of that at master 0.5.
    struct Case
    {
        float type, decay, master;
        const char* text;
    };
    // Spring 2.1-6.8 s, Room 0.5-1.5, Hall 1.1-4.8, Chamber 1.0-3.7, Plate 0.8-6.2.
    const Case cases[] { { 1, 50, 1.0f, "1.0s" }, { 4, 50, 1.0f, "3.5s" }, { 1, 50, 0.5f, "0.5s" },
                         { 2, 200.0f / 3.0f, 1.0f, "3.6s" }, { 0, 0, 1.0f, "2.1s" }, { 3, 100, 1.0f, "3.7s" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.type);
        set ("reverbChoices", c.type);
        SimpleTab_4 page (p(), true);
        p().mainLevelValue = c.master;
        page.decaySlider.setValue (c.decay);
        // getValueText() is handed nothing but the slider, so the type's range and the level must
        // reach decayLAF before it is asked.
        page.timerCallback();
        EXPECT_EQ (page.decayLAF.getValueText (page.decaySlider), c.text);
    }
    // The neighbouring knob must stay a percentage: the seconds belong to the decay knob.
    SimpleTab_4 page (p(), true);
    page.reverbSlider.setValue (50.0);
    p().mainLevelValue = 1.0f;
    page.timerCallback();
    EXPECT_EQ (page.reverbLAF.getValueText (page.reverbSlider), "50%");
}

// Transport into the ramp: a jump of more than a quarter note resyncs, a tempo change folds the
// scrolled distance in at the old tempo, the interval picks the cycle, playback start snaps.
TEST_F (ReverbHalfTimeResampling, HalfTimeDisplayFollowsTheTransport)
{
    // With the bypass off, the isActive checks below turn on the transport alone.
    set ("timeStretch_bypass", 0.0f);
    SimpleTab_5 page (p(), true);
    auto& ramp = page.histogram.ramp;

    // Going from stopped to playing must place the ramp at the host's beat at once.
    p().isPlaying = true;
    p().ppqPosition = 8.0;
    page.timerCallback();
    EXPECT_DOUBLE_EQ (ramp.displayBeat, 8.0);
    EXPECT_TRUE (ramp.isPlaying);
    EXPECT_TRUE (page.histogram.isActive);
    EXPECT_TRUE (page.reverseLAF.animating);

    // Cleared by hand so that the next two checks see just what their own callback sets. From 8.0
    // to 8.2 is 0.2 beats, under the quarter-note limit; from 8.2 to 9.0 is 0.8, over it.
    ramp.forceResync = false;
    p().ppqPosition = 8.2;
    page.timerCallback();
    EXPECT_FALSE (ramp.forceResync);
    p().ppqPosition = 9.0;
    page.timerCallback();
    EXPECT_TRUE (ramp.forceResync);

    // The fold must use the old tempo: one second at 120 bpm adds 2 beats, while at the new 90 bpm
    // it would add 1.5. The pixels then restart at zero, or the same distance would count twice.
    ramp.scrolledPixels = 120.0; // one second at 120 bpm: two beats
    const auto before = ramp.displayBeat;
    p().bpm = 90.0;
    page.timerCallback();
    EXPECT_DOUBLE_EQ (ramp.displayBeat, before + 2.0);
    EXPECT_DOUBLE_EQ (ramp.scrolledPixels, 0.0);
    EXPECT_DOUBLE_EQ (ramp.bpm, 90.0);

    p().bpm = 0.0; // an unusable tempo is held at one beat per minute
    page.timerCallback();
    EXPECT_DOUBLE_EQ (ramp.bpm, 1.0);

    // Choice 1 is an eighth triplet: half a beat times two thirds is a third of a beat.
    set ("timeStretch_interval", 1.0f);
    page.timerCallback();
    EXPECT_DOUBLE_EQ (ramp.cycleBeats, 1.0 / 3.0);
    EXPECT_EQ (page.intervalLAF.caption, "1/8T");

    p().isPlaying = false;
    page.timerCallback();
    EXPECT_FALSE (page.histogram.isActive);
    EXPECT_FALSE (page.reverseLAF.animating);
}

// Peaks come from the newest output block; silence still marks a new peak, a block with an
// infinite sample feeds nothing.
TEST_F (ReverbHalfTimeResampling, HalfTimePeaksFromTheOutputRing)
{
    // Sample rate and block size are set before any block is pushed; 64 matches the buffer below.
    p().prepareToPlay (48000.0, 64);
    SimpleTab_5 page (p(), true);
    auto& ring = p().halfTimeChoice.dsp.outputDisplayFifo;
    juce::AudioBuffer<float> block (2, 64);

    // Puts a single sample into the second channel, away from the block's edges, so a scan of the
    // first channel or first sample would miss it. Both pending fields are cleared first, so what
    // is read afterwards comes from this block.
    const auto feed = [&] (float sample) {
        block.clear();
        block.setSample (1, 10, sample);
        page.histogram.pendingPeak = 0.0f;
        page.histogram.hasPendingPeak = false;
        ASSERT_TRUE (ring.push (block));
        page.timerCallback();
    };

    // The peak is a magnitude: -0.5 counts as 0.5.
    feed (-0.5f);
    EXPECT_FLOAT_EQ (page.histogram.pendingPeak, 0.5f);
    EXPECT_TRUE (page.histogram.hasPendingPeak);

    // Pushed without feed(), because feed() would zero the pending peak that has to survive this
    // silent block.
    block.clear();
    ASSERT_TRUE (ring.push (block));
    page.histogram.hasPendingPeak = false;
    page.timerCallback();
    EXPECT_FLOAT_EQ (page.histogram.pendingPeak, 0.5f); // kept until the display takes it
    EXPECT_TRUE (page.histogram.hasPendingPeak);

    // The flag stays as feed() left it, which shows that the block was dropped whole.
    feed (std::numeric_limits<float>::infinity());
    EXPECT_FALSE (page.histogram.hasPendingPeak);

    // Peaks are capped at 1, and a finite block after the infinite one is accepted again.
    feed (3.0f);
    EXPECT_FLOAT_EQ (page.histogram.pendingPeak, 1.0f);
    // Undoes prepareToPlay(), as the next test gets the same processor.
    p().releaseResources();
}

// Either bypass disables and dims its own unit only, whoever switches it; at construction too.
TEST_F (ReverbHalfTimeResampling, EqAndCompressorBypassDimTheirUnit)
{
    // Set before the section is built, so the first checks cover what the constructor does with an
    // active bypass.
    set ("eqBypass", 1.0f);
    EQSection section (p());
    // The same colour twice, with about half and with full opacity; dimming changes the alpha
    // alone.
    const auto dimmed = juce::Colour (0x808897a6), lit = juce::Colour (0xff8897a6);
    // The casts give the braced list one element type, without which auto could not deduce it.
    const auto eqControls = { (juce::Component*) &section.cutRangeSlider, (juce::Component*) &section.highGainSlider,
                              (juce::Component*) &section.shelfOrPeakButton, (juce::Component*) &section.eqOrderButton };
    const auto compControls = { (juce::Component*) &section.compAmountSlider, (juce::Component*) &section.compStyleButton,
                                (juce::Component*) &section.compOrderButton };

    for (auto* c : eqControls)
        EXPECT_FALSE (c->isEnabled()) << c->getName();
    for (auto* c : compControls)
        EXPECT_TRUE (c->isEnabled());
    EXPECT_EQ (section.highLabel.findColour (juce::Label::textColourId), dimmed);
    EXPECT_EQ (section.compressionLabel.findColour (juce::Label::textColourId), lit);

    // The EQ is switched from the host's side and the compressor by its button, so both routes are
    // covered. The synchronous notification makes the parameter change before the next line reads
    // it.
    set ("eqBypass", 0.0f);
    section.compBypassButton.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (value ("compressorBypass"), 1.0f);
    for (auto* c : eqControls)
        EXPECT_TRUE (c->isEnabled());
    for (auto* c : compControls)
        EXPECT_FALSE (c->isEnabled());
    EXPECT_EQ (section.lowCutLabel.findColour (juce::Label::textColourId), lit);
    EXPECT_EQ (section.compressionLabel.findColour (juce::Label::textColourId), dimmed);

    // A disabled knob shows its name even while the master level moves.
    p().mainLevelValue = 0.3f;
    // The compressor is still bypassed and the EQ is on, so the level change must turn just the EQ
    // label into a value. The expected number is cut towards zero, as in the readout cases.
    section.timerCallback();
    EXPECT_EQ (section.compressionLabel.getText(), "COMPRESSION");
    EXPECT_EQ (section.highLabel.getText(), juce::String ((int) std::trunc (section.highGainSlider.getValue() * 0.3)) + "dB");
}

TEST_F (ReverbHalfTimeResampling, EqLabelsShowTheCutRange)
{
    // The two parameters become the two ends of one range slider, and each end has its own label.
    set ("lowCutFreq", 765.0f);
    set ("highCutFreq", 14000.0f);
    EQSection section (p());
    section.timerCallback();
    EXPECT_EQ (section.lowCutLabel.getText(), "765.0Hz");
    EXPECT_EQ (section.highCutLabel.getText(), "14kHz");
}

// Each side shows its milliseconds or its interval in one place, following the sync switch
// however it changes.
TEST_F (ReverbHalfTimeResampling, TapeStopSyncChoosesTheKnob)
{
    LastParametersTab tab (p());
    // The captions are filled by the timer, so one call is needed before they can be compared with
    // the default times.
    tab.timerCallback();
    EXPECT_TRUE (tab.startSpeedSlider.isVisible());
    EXPECT_FALSE (tab.startIntervalSlider.isVisible());
    EXPECT_EQ (tab.startSpeedLAF.caption, "400 ms");
    EXPECT_EQ (tab.stopSpeedLAF.caption, "800 ms");

    // Visibility is checked with no timer call between, and the stop side must not react to the
    // start side's switch.
    set ("tapeStop_startSync", 1.0f);
    EXPECT_FALSE (tab.startSpeedSlider.isVisible());
    EXPECT_TRUE (tab.startIntervalSlider.isVisible());
    EXPECT_TRUE (tab.stopSpeedSlider.isVisible());

    tab.stopSyncButton.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (value ("tapeStop_stopSync"), 1.0f);
    EXPECT_TRUE (tab.stopIntervalSlider.isVisible());
    EXPECT_FALSE (tab.stopSpeedSlider.isVisible());
    // The interval captions need another timer call. 1/4 and 1/2 are entries 9 and 12 of the
    // interval table checked above.
    tab.timerCallback();
    EXPECT_EQ (tab.startIntervalLAF.caption, "1/4");
    EXPECT_EQ (tab.stopIntervalLAF.caption, "1/2");

    // Sharing one rectangle keeps the knob in place when the sync switch swaps it.
    tab.setBounds (0, 0, 167, 581);
    EXPECT_EQ (tab.startIntervalSlider.getBounds(), tab.startSpeedSlider.getBounds());
}

TEST_F (ReverbHalfTimeResampling, ManualDropoutHoldsWhilePressed)
{
    LastParametersTab tab (p());
    const auto trigger = [&] { return value ("dropout_triggerManualDropout"); };
    // Hovering must not trigger; the press itself does.
    tab.manualDropoutButton.setState (juce::Button::buttonOver);
    EXPECT_EQ (trigger(), 0.0f);
    tab.manualDropoutButton.setState (juce::Button::buttonDown);
    EXPECT_EQ (trigger(), 1.0f);
    // A timer tick during the press must not let go of the trigger.
    tab.timerCallback();
    EXPECT_EQ (trigger(), 1.0f);
    tab.manualDropoutButton.setState (juce::Button::buttonOver);
    EXPECT_EQ (trigger(), 0.0f);
    // Here the button goes from pressed straight to normal, without the hover state between, and
    // that has to end the dropout as well.
    tab.manualDropoutButton.setState (juce::Button::buttonDown);
    tab.manualDropoutButton.setState (juce::Button::buttonNormal);
    EXPECT_EQ (trigger(), 0.0f);
}

// The master level changes what the dropout, width and wobble knobs draw, not the tape-stop texts.
TEST_F (ReverbHalfTimeResampling, MasterLevelReachesOnlyTheLevelKnobs)
{
    LastParametersTab tab (p());
    // If the times were scaled too, the start caption would read 160 ms.
    p().mainLevelValue = 0.4f;
    tab.timerCallback();
    EXPECT_FLOAT_EQ (tab.dropoutLevelLAF.masterLevel, 0.4f);
    EXPECT_FLOAT_EQ (tab.widthLAF.masterLevel, 0.4f);
    EXPECT_FLOAT_EQ (tab.driftRippleLAF.masterLevel, 0.4f);
    EXPECT_EQ (tab.startSpeedLAF.caption, "400 ms");
}
