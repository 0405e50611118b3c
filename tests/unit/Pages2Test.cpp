#include "core/PluginProcessor.h"
#include "gui/tabs/EQSection.h"
#include "gui/tabs/HalfTimePage.h"
#include "gui/tabs/LastParametersTab.h"
#include "gui/tabs/ResamplingPage.h"
#include "gui/tabs/ReverbPages.h"
#include "support/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace WidgetTestSupport;

namespace
{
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
        for (auto* parameter : processor->getParameters())
            parameter->setValueNotifyingHost (parameter->getDefaultValue());
        processor->mainLevelValue = 1.0f;
        processor->isPlaying = false;
        processor->bpm = 120.0;
        processor->ppqPosition = 0.0;
    }

    static ZUVBasePluginAudioProcessor& p() { return *processor; }
    static float value (const juce::String& id) { return processor->apvts.getRawParameterValue (id)->load(); }
    static void set (const juce::String& id, float plainValue)
    {
        auto* parameter = processor->apvts.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    static inline ZUVBasePluginAudioProcessor* processor = nullptr;
};
} // namespace

TEST (SectionTexts, CutFrequencies)
{
    const std::pair<double, const char*> cases[] { { 765.0, "765.0Hz" },   { 14000.0, "14kHz" },   { 10000.0, "10000.0Hz" },
                                                   { 10999.0, "10kHz" },   { 10000.9, "10000.9Hz" }, { 20.04, "20.0Hz" },
                                                   { 20.05, "20.1Hz" },    { 20000.0, "20kHz" } };
    for (const auto& [hertz, text] : cases)
        EXPECT_EQ (EQSection::cutFrequencyText (hertz), text) << hertz;
}

TEST (SectionTexts, LevelsAtAMasterLevel)
{
    struct Case
    {
        double value;
        float master;
        const char* unit;
        const char* text;
    };
    const Case cases[] { { -6.5, 0.7f, "dB", "-4dB" }, { 6.5, 0.7f, "dB", "4dB" },   { 50.0, 0.7f, "%", "35%" },
                         { 100.0, 1.0f, "%", "100%" }, { -0.9, 1.0f, "dB", "0dB" }, { 12.0, 0.0f, "dB", "0dB" } };
    for (const auto& c : cases)
        EXPECT_EQ (EQSection::levelText (c.value, c.master, c.unit), c.text) << c.value << " at " << c.master;
}

TEST (SectionTexts, TapeStopTimesAndIntervals)
{
    const std::pair<float, const char*> speeds[] { { 400.0f, "400 ms" }, { 399.9f, "399 ms" }, { 0.0f, "0 ms" },
                                                   { 8000.0f, "8000 ms" } };
    for (const auto& [ms, text] : speeds)
        EXPECT_EQ (LastParametersTab::speedText (ms), text);

    const std::pair<float, const char*> intervals[] { { 0.0f, "1/32" }, { 9.0f, "1/4" }, { 12.0f, "1/2" }, { 13.7f, "1/2T" },
                                                      { 23.0f, "4/1D" }, { 24.0f, "" },   { -1.0f, "" },
                                                      { std::numeric_limits<float>::quiet_NaN(), "" } };
    for (const auto& [choice, text] : intervals)
        EXPECT_EQ (LastParametersTab::intervalText (choice), text) << choice;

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
        float downsample, crush, master, degradeAmount, crushAmount;
    };
    const Case cases[] { { -100, 100, 1.0f, 0.9f, 1.0f }, { 0, 50, 1.0f, 0.0f, 0.6f }, { 0, 0, 1.0f, 0.0f, 0.0f },
                         { -100, 0, 0.5f, 0.45f, 0.0f } };
    for (const auto& c : cases)
    {
        set ("mainLevel", c.master);
        set ("resampleDownsample", c.downsample);
        set ("resampleBitCrush", c.crush);
        auto& r = p().resamplingChoice.dsp;
        const auto amounts = SimpleTab_6::amountsFor (r.effectiveDegradeFactor.load(), r.effectiveCrushFactor.load());
        EXPECT_NEAR (amounts.degrade, c.degradeAmount, 1e-4f) << c.downsample << " at " << c.master;
        EXPECT_NEAR (amounts.crush, c.crushAmount, 1e-4f) << c.crush << " at " << c.master;
    }
    EXPECT_EQ (SimpleTab_6::amountsFor (std::numeric_limits<float>::quiet_NaN(), 2.0f).degrade, 0.0f);
}

// The decay knob reads seconds of the selected type's range, scaled by the master level.
TEST_F (ReverbHalfTimeResampling, DecayReadsSecondsOfTheType)
{
    struct Case
    {
        float low, high, master;
        const char* text;
    };
    const Case cases[] { { 0.5f, 1.5f, 1.0f, "1.0s" }, { 0.8f, 6.2f, 1.0f, "3.5s" }, { 0.5f, 1.5f, 0.5f, "0.5s" } };
    auto& hybrid = p().reverbChoice.dsp.hybridReverb;
    for (const auto& c : cases)
    {
        SimpleTab_4 page (p(), true);
        hybrid.decayMinimum = c.low;
        hybrid.decayMaximum = c.high;
        p().mainLevelValue = c.master;
        page.decaySlider.setValue (50.0);
        page.timerCallback();
        EXPECT_EQ (page.decayLAF.getValueText (page.decaySlider), c.text);
    }
    hybrid.decayMinimum = 0.0f;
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
    set ("timeStretch_bypass", 0.0f);
    SimpleTab_5 page (p(), true);
    auto& ramp = page.histogram.ramp;

    p().isPlaying = true;
    p().ppqPosition = 8.0;
    page.timerCallback();
    EXPECT_DOUBLE_EQ (ramp.displayBeat, 8.0);
    EXPECT_TRUE (ramp.isPlaying);
    EXPECT_TRUE (page.histogram.isActive);
    EXPECT_TRUE (page.reverseLAF.animating);

    ramp.forceResync = false;
    p().ppqPosition = 8.2;
    page.timerCallback();
    EXPECT_FALSE (ramp.forceResync);
    p().ppqPosition = 9.0;
    page.timerCallback();
    EXPECT_TRUE (ramp.forceResync);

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
    p().prepareToPlay (48000.0, 64);
    SimpleTab_5 page (p(), true);
    auto& ring = p().halfTimeChoice.dsp.outputDisplayFifo;
    juce::AudioBuffer<float> block (2, 64);

    const auto feed = [&] (float sample) {
        block.clear();
        block.setSample (1, 10, sample);
        page.histogram.pendingPeak = 0.0f;
        page.histogram.hasPendingPeak = false;
        ASSERT_TRUE (ring.push (block));
        page.timerCallback();
    };

    feed (-0.5f);
    EXPECT_FLOAT_EQ (page.histogram.pendingPeak, 0.5f);
    EXPECT_TRUE (page.histogram.hasPendingPeak);

    block.clear();
    ASSERT_TRUE (ring.push (block));
    page.histogram.hasPendingPeak = false;
    page.timerCallback();
    EXPECT_FLOAT_EQ (page.histogram.pendingPeak, 0.5f); // kept until the display takes it
    EXPECT_TRUE (page.histogram.hasPendingPeak);

    feed (std::numeric_limits<float>::infinity());
    EXPECT_FALSE (page.histogram.hasPendingPeak);

    feed (3.0f);
    EXPECT_FLOAT_EQ (page.histogram.pendingPeak, 1.0f);
    p().releaseResources();
}

// Either bypass disables and dims its own unit only, whoever switches it; at construction too.
TEST_F (ReverbHalfTimeResampling, EqAndCompressorBypassDimTheirUnit)
{
    set ("eqBypass", 1.0f);
    EQSection section (p());
    const auto dimmed = juce::Colour (0x808897a6), lit = juce::Colour (0xff8897a6);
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
    section.timerCallback();
    EXPECT_EQ (section.compressionLabel.getText(), "COMPRESSION");
    EXPECT_EQ (section.highLabel.getText(), juce::String ((int) std::trunc (section.highGainSlider.getValue() * 0.3)) + "dB");
}

TEST_F (ReverbHalfTimeResampling, EqLabelsShowTheCutRange)
{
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
    tab.timerCallback();
    EXPECT_TRUE (tab.startSpeedSlider.isVisible());
    EXPECT_FALSE (tab.startIntervalSlider.isVisible());
    EXPECT_EQ (tab.startSpeedLAF.caption, "400 ms");
    EXPECT_EQ (tab.stopSpeedLAF.caption, "800 ms");

    set ("tapeStop_startSync", 1.0f);
    EXPECT_FALSE (tab.startSpeedSlider.isVisible());
    EXPECT_TRUE (tab.startIntervalSlider.isVisible());
    EXPECT_TRUE (tab.stopSpeedSlider.isVisible());

    tab.stopSyncButton.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (value ("tapeStop_stopSync"), 1.0f);
    EXPECT_TRUE (tab.stopIntervalSlider.isVisible());
    EXPECT_FALSE (tab.stopSpeedSlider.isVisible());
    tab.timerCallback();
    EXPECT_EQ (tab.startIntervalLAF.caption, "1/4");
    EXPECT_EQ (tab.stopIntervalLAF.caption, "1/2");

    tab.setBounds (0, 0, 167, 581);
    EXPECT_EQ (tab.startIntervalSlider.getBounds(), tab.startSpeedSlider.getBounds());
}

TEST_F (ReverbHalfTimeResampling, ManualDropoutHoldsWhilePressed)
{
    LastParametersTab tab (p());
    const auto trigger = [&] { return value ("dropout_triggerManualDropout"); };
    tab.manualDropoutButton.setState (juce::Button::buttonOver);
    EXPECT_EQ (trigger(), 0.0f);
    tab.manualDropoutButton.setState (juce::Button::buttonDown);
    EXPECT_EQ (trigger(), 1.0f);
    tab.timerCallback();
    EXPECT_EQ (trigger(), 1.0f);
    tab.manualDropoutButton.setState (juce::Button::buttonOver);
    EXPECT_EQ (trigger(), 0.0f);
    tab.manualDropoutButton.setState (juce::Button::buttonDown);
    tab.manualDropoutButton.setState (juce::Button::buttonNormal);
    EXPECT_EQ (trigger(), 0.0f);
}

// The master level changes what the dropout, width and wobble knobs draw, not the tape-stop texts.
TEST_F (ReverbHalfTimeResampling, MasterLevelReachesOnlyTheLevelKnobs)
{
    LastParametersTab tab (p());
    p().mainLevelValue = 0.4f;
    tab.timerCallback();
    EXPECT_FLOAT_EQ (tab.dropoutLevelLAF.masterLevel, 0.4f);
    EXPECT_FLOAT_EQ (tab.widthLAF.masterLevel, 0.4f);
    EXPECT_FLOAT_EQ (tab.driftRippleLAF.masterLevel, 0.4f);
    EXPECT_EQ (tab.startSpeedLAF.caption, "400 ms");
}

// Every parameter that these pages and sections show reaches a control: moved by the host, some
// slider, switch or carousel in the component follows it.
TEST_F (ReverbHalfTimeResampling, EveryShownParameterReachesItsControl)
{
    using Maker = std::function<std::unique_ptr<juce::Component> (ZUVBasePluginAudioProcessor&)>;
    const auto page = [] (auto tag) -> Maker {
        return [] (ZUVBasePluginAudioProcessor& owner) {
            return std::make_unique<typename decltype (tag)::type> (owner, true);
        };
    };
    const auto section = [] (auto tag) -> Maker {
        return [] (ZUVBasePluginAudioProcessor& owner) {
            return std::make_unique<typename decltype (tag)::type> (owner);
        };
    };
    struct Case
    {
        const char* component;
        Maker make;
        juce::StringArray ids;
    };
    const Case cases[] {
        { "SimpleTab_4", page (std::type_identity<SimpleTab_4> {}), { "timeBypass", "reverbChoices", "reverbMixParam", "decayParam" } },
        { "AdvancedTab_4", page (std::type_identity<AdvancedTab_4> {}),
          { "timeBypass", "reverbChoices", "reverbMixParam", "decayParam", "stereoWidth", "reverbDuck", "reverbLowCut",
            "reverbHighCut" } },
        { "SimpleTab_5", page (std::type_identity<SimpleTab_5> {}),
          { "timeStretch_bypass", "timeStretch_speed", "timeStretch_interval", "timeStretch_reverse", "timeStretch_mix" } },
        { "SimpleTab_6", page (std::type_identity<SimpleTab_6> {}),
          { "resampleBypass", "resampleMode", "resampleDownsample", "resampleBitCrush", "resampleSmooth",
            "resampleLowCutoff", "resampleHighCutoff" } },
        { "EQSection", section (std::type_identity<EQSection> {}),
          { "compChoices", "compressorBypass", "comprProcessAfterChain", "compressorGainReductionLimit", "eqBypass",
            "eqProcessAfterChain", "lowCutFreq", "highCutFreq", "eqUseHighPeakOrShelf", "midHighGain" } },
        { "LastParametersTab", section (std::type_identity<LastParametersTab> {}),
          { "tapeStop_stop", "tapeStop_startSpeed", "tapeStop_endSpeed", "tapeStop_stopSync", "tapeStop_stopInterval",
            "tapeStop_startSync", "tapeStop_startInterval", "drift_and_ripple_modes", "drift_and_ripple_level",
            "width_level", "dropout_modes", "dropout_level" } },
    };

    // What every control of the component shows now.
    const auto snapshot = [] (juce::Component& root) {
        std::vector<double> values;
        std::function<void (juce::Component&)> walk = [&] (juce::Component& c) {
            if (auto* slider = dynamic_cast<juce::Slider*> (&c))
            {
                const auto twoValue = slider->isTwoValue();
                values.push_back (twoValue ? slider->getMinValue() : slider->getValue());
                values.push_back (twoValue ? slider->getMaxValue() : 0.0);
            }
            else if (auto* button = dynamic_cast<juce::Button*> (&c))
                values.push_back (button->getToggleState() ? 1.0 : 0.0);
            else if (auto* carousel = dynamic_cast<SlidingImagePanel*> (&c))
                values.push_back (carousel->currentIndex);
            for (auto* child : c.getChildren())
                walk (*child);
        };
        walk (root);
        return values;
    };

    for (const auto& c : cases)
        for (const auto& id : c.ids)
        {
            SetUp();
            auto component = c.make (p());
            auto* parameter = p().apvts.getParameter (id);
            ASSERT_NE (parameter, nullptr) << id;
            const auto before = snapshot (*component);
            const auto d = parameter->getDefaultValue();
            const auto isSwitch = parameter->getNumSteps() == 2;
            parameter->setValueNotifyingHost (isSwitch ? 1.0f - d : d > 0.5f ? d - 0.4f : d + 0.4f);
            EXPECT_NE (snapshot (*component), before) << c.component << " shows nothing of " << id;
        }
}
