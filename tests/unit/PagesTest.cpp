/*
 * Checks the effect pages as a user and a host meet them: bypass, reset, undo, layout, title size,
 * modulation drawing and the link between each listed control and its parameter. A table of page
 * factories lets general tests run over the page types, while tests of one page use build(), which
 * puts the page in a scaled root. The tests drive a page through parameters, synchronous control
 * changes or timerCallback(), then read its members directly. One processor serves the whole
 * suite, so SetUp() restores the defaults, and tests that loop over cases call it again between
 * them.
 */
#include "core/PluginProcessor.h"
#include "gui/tabs/EQSection.h"
#include "gui/tabs/LastParametersTab.h"
#include "gui/tabs/ModulationPages.h"
#include "gui/tabs/NoisePages.h"
#include "gui/tabs/HalfTimePage.h"
#include "gui/tabs/ResamplingPage.h"
#include "gui/tabs/ReverbPages.h"
#include "gui/tabs/SaturationPages.h"
#include "support/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <type_traits>

using namespace WidgetTestSupport;

namespace
{
// Shares one processor among the tests but gives each test its own root. Processor fields that are
// not parameters keep their values from test to test, so a test that changes one has to put it
// back.
class Pages : public testing::Test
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
        // Comes after the defaults, so that a wobble macro still waiting after those changes is
        // applied now and cannot overwrite values in the middle of a test.
        processor->wobbleChoice.dsp.applyPendingMacro();
    }

    static ZUVBasePluginAudioProcessor& p() { return *processor; }
    // The id must be a known one. A function that returns a reference cannot use ASSERT_NE, so a
    // missing parameter is recorded as a failure but does not stop the test.
    static juce::RangedAudioParameter& param (const juce::String& id)
    {
        auto* parameter = processor->apvts.getParameter (id);
        EXPECT_NE (parameter, nullptr) << id;
        return *parameter;
    }
    // Gives the value in the parameter's own units; getValue() on the parameter gives the 0..1
    // form instead. Tests compare the two forms with different expectations, so they must not be
    // mixed.
    static float value (const juce::String& id) { return processor->apvts.getRawParameterValue (id)->load(); }
    static void set (const juce::String& id, float plainValue)
    {
        auto& parameter = param (id);
        // The range conversion belongs to the parameter, so callers can write 20 for a drive or
        // 5000 for a frequency.
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (plainValue));
    }

    // A page in a window root of the given scale, at its column's size.
    template <typename Page>
    std::unique_ptr<Page> build (float scale = 1.0f)
    {
        // The fixture owns the root and the caller owns the page, so a page held by a test goes
        // first and detaches from a living parent. A second call replaces the root, so the earlier
        // page should be gone by then.
        root = std::make_unique<Root> (scale);
        // The design size is multiplied and cut to whole pixels: at scale 1.5 it is 237 by 703,
        // from 703.5.
        root->setSize ((int) (158 * scale), (int) (469 * scale));
        auto page = std::make_unique<Page> (p(), true);
        page->setDarkUI (true);
        // The page joins the root before it gets its bounds, so that the layout they cause already
        // runs under the scaled root.
        root->addAndMakeVisible (*page);
        page->setBounds (root->getLocalBounds());
        return page;
    }

    static inline ZUVBasePluginAudioProcessor* processor = nullptr;
    // Kept in the fixture because build() returns just the page, which needs its parent for as
    // long as the test uses it.
    std::unique_ptr<Root> root;
};

// Every page type, built the same way, with its bypass parameter.
struct PageKind
{
    // More than a label for failures: the reset test finds its page by this name and the undo test
    // picks its exceptions by it, so a rename has to be made there too.
    const char* name;
    // The simple and advanced page of one module share this id, so switching it affects both.
    const char* bypassId;
    // Returns the page without a parent and without bounds; a test that needs a layout has to
    // supply both.
    std::function<std::unique_ptr<EffectPage> (ZUVBasePluginAudioProcessor&)> make;
};

// Gives the different page types one factory signature, so that they fit in one array. The
// lambda's pointer to Page converts to a pointer to the common base.
template <typename Page>
std::function<std::unique_ptr<EffectPage> (ZUVBasePluginAudioProcessor&)> maker()
{
    return [] (ZUVBasePluginAudioProcessor& processor) { return std::make_unique<Page> (processor, true); };
}

// A page type added here is taken into the power, title and undo tests without further work; the
// reset test needs a case of its own for it.
const PageKind pageKinds[] {
    { "SimpleTab_1", "noiseBypassParam", maker<SimpleTab_1>() },
    { "AdvancedTab_1", "noiseBypassParam", maker<AdvancedTab_1>() },
    { "SimpleTab_2", "wobbleBypass", maker<SimpleTab_2>() },
    { "AdvancedTab_2", "wobbleBypass", maker<AdvancedTab_2>() },
    { "SimpleTab_3", "distBypass", maker<SimpleTab_3>() },
    { "AdvancedTab_3", "distBypass", maker<AdvancedTab_3>() },
    { "SimpleTab_4", "timeBypass", maker<SimpleTab_4>() },
    { "AdvancedTab_4", "timeBypass", maker<AdvancedTab_4>() },
    { "SimpleTab_5", "timeStretch_bypass", maker<SimpleTab_5>() },
    { "SimpleTab_6", "resampleBypass", maker<SimpleTab_6>() },
};

// Every control of the page but the power switch, through the page's own lists and children.
std::vector<juce::Component*> controlsOf (EffectPage& page)
{
    std::vector<juce::Component*> controls;
    for (auto* slider : page.sliders)
        controls.push_back (slider);
    for (auto* button : page.buttons)
        if (button != &page.bypassButton)
            controls.push_back (button);
    // The arrows are children of the carousel and are listed on their own, so that each one's
    // enabled state is checked too. Pages without a carousel skip this step.
    if (auto* carouselPage = dynamic_cast<CarouselPage*> (&page))
        for (juce::Component* c : { (juce::Component*) &carouselPage->carousel, (juce::Component*) &carouselPage->carousel.prevButton,
                                    (juce::Component*) &carouselPage->carousel.nextButton })
            controls.push_back (c);
    // The boxes are in neither of the lists above, so noise pages add them here, hidden ones
    // included.
    if (auto* noise = dynamic_cast<NoisePage*> (&page))
        for (auto* box : noise->comboBoxes)
            controls.push_back (box);
    return controls;
}

// What a click on the reset button runs: the page's listener, then the button's action.
void clickReset (EffectPage& page)
{
    // The order is that of a real JUCE click, listeners first and then onClick. Calling both
    // directly avoids the message loop. The listener call is what the undo test relies on, and
    // onClick must be set or the call throws.
    page.buttonClicked (&page.resetButton);
    page.resetButton.onClick();
}

void expectEnabled (EffectPage& page, bool enabled, const char* when)
{
    // Checked in both directions, since the switch has to be enabled whether the rest is or not.
    EXPECT_TRUE (page.bypassButton.isEnabled()) << when;
    for (auto* control : controlsOf (page))
        EXPECT_EQ (control->isEnabled(), enabled) << when << ": " << control->getName();
}
} // namespace

// Built bypassed, un-bypassed by the host, bypassed by a click: the controls follow every time
// and the power switch itself is never disabled.
TEST_F (Pages, PowerSwitchEnablesTheControlsHoweverTheBypassChanges)
{
    for (const auto& kind : pageKinds)
    {
        SCOPED_TRACE (kind.name);
        // Width and output have conditions of their own besides the bypass; both met here.
        set ("wobbleStereoParam", 1.0f);
        // With auto gain on, the output knob would stay disabled even without bypass and break the
        // "all enabled" check.
        set ("autoGain", 0.0f);
        // Set before the page exists, so the first check covers the constructor and not a later
        // change.
        set (kind.bypassId, 1.0f);
        auto page = kind.make (p());
        expectEnabled (*page, false, "built bypassed");

        set (kind.bypassId, 0.0f);
        expectEnabled (*page, true, "host switched bypass off");

        // The synchronous notification runs the button's listeners before the call returns, so the
        // parameter can be read on the next line.
        page->bypassButton.setToggleState (true, juce::sendNotificationSync);
        EXPECT_EQ (value (kind.bypassId), 1.0f);
        expectEnabled (*page, false, "clicked on");
        set (kind.bypassId, 0.0f);
    }
}

// Exactly the box of the shown category is visible; a category outside the table shows none.
TEST_F (Pages, NoisePagesShowTheVariantBoxOfTheCategory)
{
    // Two pages hang on the same processor, so the loop also shows that neither depends on having
    // made the change itself.
    auto simple = build<SimpleTab_1>();
    AdvancedTab_1 advanced (p(), true);
    for (int k = 0; k < NoisePage::numFamilies; ++k)
    {
        set ("paramTab1Choices", (float) k);
        // The pages pick up the category in their timer, so both need a call before the boxes are
        // looked at.
        simple->timerCallback();
        advanced.timerCallback();
        for (NoisePage* page : { (NoisePage*) simple.get(), (NoisePage*) &advanced })
        {
            EXPECT_EQ (page->currentNoiseType, k);
            // Checks every box against the index, so a page that shows the right box but forgets
            // to hide the old one fails.
            for (int b = 0; b < NoisePage::numFamilies; ++b)
                EXPECT_EQ (page->comboBoxes[(size_t) b]->isVisible(), b == k) << "category " << k << " box " << b;
        }
    }

    // A family keeps its own variant while another one is shown.
    set ("paramTab1Choices", 6.0f);
    simple->timerCallback();
    // Category 6 is the family of noiseComboBox. Its second item is chosen, then the category goes
    // to 7 and back; both the box and the parameter must still say "Pink Noise", so changing
    // family must not reset the variant.
    simple->noiseComboBox.setSelectedId (2, juce::sendNotificationSync);
    set ("paramTab1Choices", 7.0f);
    simple->timerCallback();
    set ("paramTab1Choices", 6.0f);
    simple->timerCallback();
    EXPECT_EQ (simple->noiseComboBox.getText(), "Pink Noise");
    EXPECT_EQ (param ("Noise Type").getCurrentValueAsText(), "Pink Noise");
}

// "No" changes nothing; "Yes" returns exactly the module's list to its defaults and leaves the
// rest of the module alone. The answers arrive through the page's dialog hook.
TEST_F (Pages, ResetReturnsTheModulesListToDefaultsOnYesOnly)
{
    struct Case
    {
        // Must match a name in pageKinds, because the search result below is used without a check
        // for the end.
        const char* page;
        const char* message;                                  // the question, whole
        // The values are in the parameter's own units and have to differ from the defaults, or the
        // check after "Yes" would pass without a reset.
        std::vector<std::pair<const char*, float>> listed;    // set away from default, reset by Yes
        // Mostly parameters of other modules, but the saturation cases name the module's own
        // cut-offs, which the reset has to leave alone.
        std::vector<std::pair<const char*, float>> untouched; // set away from default, kept
    };
    // The line breaks are part of the comparison, and they do not fall at the same place in every
    // question.
    const char* noise = "Are you sure you want to reset all Noise\nparameters to their default values?";
    const char* modulation = "Are you sure you want to reset all Modulation\nparameters to their default values?";
    const char* saturation = "Are you sure you want to reset all\nSaturation parameters to their default values?";
    const char* reverb = "Are you sure you want to reset all Reverb\nparameters to their default values?";
    const Case cases[] {
        { "SimpleTab_1", noise,
          { { "paramTab1Choices", 4 }, { "Radio Type", 2 }, { "tab1_level", 90 }, { "tab1_age", 40 },
            { "tab1_follow", 30 }, { "tab1_duck", 20 }, { "Weather Type", 1 } },
          { { "decayParam", 33 }, { "wobbleFluxParam", 10 } } },
        { "AdvancedTab_1", noise, { { "paramTab1Choices", 2 }, { "tab1_duck", 55 } }, { { "decayParam", 12 } } },
        { "SimpleTab_2", modulation,
          { { "flutterSyncToBpm", 1 }, { "wobbleFluxParam", 40 }, { "wobbleStereoParam", 1 }, { "wobbleWidthParam", 20 } },
          { { "tab1_level", 80 } } },
        { "AdvancedTab_2", modulation, { { "wobbleFluxParam", 60 } }, { { "distDrive", 3 } } },
        { "SimpleTab_3", saturation,
          { { "distModel", 3 }, { "autoGain", 0 }, { "distDrive", 20 }, { "paramTone", 3 }, { "distMix", 50 } },
          { { "lowFreqCutoff", 200 }, { "highFreqCutoff", 5000 } } },
        { "AdvancedTab_3", saturation, { { "distDrive", 3 }, { "paramDistOutput", -9 } }, { { "lowFreqCutoff", 300 } } },
        { "SimpleTab_4", reverb,
          { { "reverbChoices", 3 }, { "decayParam", 80 }, { "reverbDuck", 40 }, { "reverbLowCut", 300 },
            { "reverbHighCut", 5000 }, { "stereoWidth", 30 } },
          { { "timeStretch_mix", 0.2f } } },
        { "AdvancedTab_4", reverb, { { "reverbMixParam", 10 }, { "reverbDuck", 40 } }, { { "resampleSmooth", 30 } } },
        { "SimpleTab_5", "Are you sure you want to reset all Vivuzeri\nparameters to their default values?",
          { { "timeStretch_speed", 2 }, { "timeStretch_interval", 5 }, { "timeStretch_reverse", 1 }, { "timeStretch_mix", 0.3f } },
          { { "decayParam", 70 } } },
        { "SimpleTab_6", "Are you sure you want to reset all\nCrumble parameters to their default values?",
          { { "resampleMode", 1 }, { "resampleDownsample", -50 }, { "resampleBitCrush", 40 }, { "resampleSmooth", 30 },
            { "resampleLowCutoff", 200 }, { "resampleHighCutoff", 4000 } },
          { { "lowCutFreq", 300 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.page);
        // Called again by hand, since the earlier case left its untouched parameters away from
        // their defaults.
        SetUp();
        const auto& kind = *std::find_if (std::begin (pageKinds), std::end (pageKinds),
                                          [&] (const PageKind& k) { return juce::String (k.name) == c.page; });
        auto page = kind.make (p());
        std::function<void (int)> answer;
        // Takes the place of the real dialog: it checks the question and keeps the callback, so
        // the test can decide when and how to answer.
        page->presentDialog = [&] (const juce::String& message, std::function<void (int)> done) {
            EXPECT_EQ (message, c.message);
            answer = std::move (done);
        };

        for (const auto& [id, v] : c.listed)
            set (id, v);
        for (const auto& [id, v] : c.untouched)
            set (id, v);

        // Taken after the case's values are set and before the click, so it records the changed
        // state that "No" must preserve. It covers the whole processor and not just the listed
        // parameters.
        std::map<juce::String, float> before;
        for (auto* parameter : p().getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
                before[ranged->getParameterID()] = ranged->getValue();

        clickReset (*page);
        ASSERT_TRUE (answer) << "the reset button asked nothing";
        // 0 stands for "No" and 1, used further down, for "Yes".
        answer (0);
        for (auto* parameter : p().getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            {
                // Compared exactly and in 0..1 form: nothing may have written to a parameter, not
                // even a rounded copy of its own value.
                EXPECT_EQ (ranged->getValue(), before[ranged->getParameterID()]) << "No changed " << ranged->getParameterID();
            }

        // Emptied so that the next assertion proves that the second click asked again, rather than
        // finding the first callback.
        answer = {};
        clickReset (*page);
        ASSERT_TRUE (answer);
        answer (1);
        // Resetting the modulation module can leave a macro waiting; it is applied before the
        // checks so that its effect is included in them.
        p().wobbleChoice.dsp.applyPendingMacro();
        // Both sides are in 0..1 form here, while the loop after it compares plain values with the
        // plain values of the case.
        for (const auto& [id, v] : c.listed)
            EXPECT_FLOAT_EQ (param (id).getValue(), param (id).getDefaultValue()) << id;
        for (const auto& [id, v] : c.untouched)
            EXPECT_FLOAT_EQ (value (id), v) << id;
    }
}

// The module titles read as one family: each page's lettering, as the page places it, stands
// within a tenth of the height the titles share (rounded letters overshoot a little, and the
// longest words are limited by their width).
TEST_F (Pages, ModuleTitlesShareOneLetterHeight)
{
    // The larger the letters, the less a single edge pixel weighs against the tenth that is
    // allowed.
    constexpr float scale = 4.0f;
    std::vector<std::pair<const char*, int>> heights;
    for (const auto& kind : pageKinds)
    {
        // Declared before the page so that it is destroyed after it. The fixture's build() needs
        // the type at compile time and cannot be used with the table.
        Root window (scale);
        window.setSize ((int) (158 * scale), (int) (469 * scale));
        auto page = kind.make (p());
        window.addAndMakeVisible (*page);
        page->setBounds (window.getLocalBounds());
        ASSERT_NE (page->titleImage, nullptr) << kind.name;

        // Starts fully transparent, so that what is opaque afterwards was drawn by the title.
        juce::Image image (juce::Image::ARGB, page->getWidth(), page->getHeight(), true);
        {
            // The inner scope ends the drawing before the pixels are read.
            juce::Graphics g (image);
            page->titleImage->draw (g, 1.0f);
        }
        // -1 means that no row has been found yet, and it lets the assertion after the loops
        // recognise an empty drawing.
        int top = -1, bottom = -1;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > 128)
                {
                    // The first row found stays as the top, while each later one moves the bottom.
                    // One pixel is enough for a row, hence the break.
                    top = top < 0 ? y : top;
                    bottom = y;
                    break;
                }
        ASSERT_GE (top, 0) << kind.name << " draws no title";
        // Both end rows count: rows 40 to 79 make a height of 40.
        heights.emplace_back (kind.name, bottom - top + 1);
    }

    // A copy is sorted so that the comparison below still runs in page order.
    auto sorted = heights;
    std::sort (sorted.begin(), sorted.end(), [] (auto& a, auto& b) { return a.second < b.second; });
    // With an even number of titles this takes the upper of the two middle heights. A median is
    // not pulled by one title that is far off, so the odd one is the one reported.
    const auto median = (float) sorted[sorted.size() / 2].second;
    for (const auto& [name, height] : heights)
        EXPECT_NEAR ((float) height / median, 1.0f, 0.1f) << name << ": " << height << " pixels, the titles' median "
                                                          << median;
}

// An answer that arrives after its page is gone touches neither the page nor a parameter.
TEST_F (Pages, AnAnswerAfterThePageIsGoneChangesNothing)
{
    // Lives outside the inner block, so the callback survives the page that handed it out.
    std::function<void (int)> answer;
    {
        auto page = build<SimpleTab_3>();
        page->presentDialog = [&] (const juce::String&, std::function<void (int)> done) { answer = std::move (done); };
        set ("distDrive", 20.0f);
        // Starts the question directly, without the button, so that the answer is the one thing
        // left when the block ends.
        page->askToReset();
    }
    ASSERT_TRUE (answer);
    // A "Yes" on a living page would return the drive to its default of 12. The callback has to
    // notice that its page is gone before it uses it, and 20 must remain.
    answer (1);
    EXPECT_EQ (value ("distDrive"), 20.0f);
}

// The sync switch shows the synced pair of pads or the free pair, whoever switches it.
TEST_F (Pages, SyncSwitchChoosesThePads)
{
    auto page = build<AdvancedTab_2>();
    // The last step returns to synced, so the switch is tested in both directions. No timer call
    // is made; the pads must follow the parameter change itself.
    for (const auto synced : { true, false, true })
    {
        set ("flutterSyncToBpm", synced ? 1.0f : 0.0f);
        EXPECT_EQ (page->flutterSyncedPad.isVisible(), synced);
        EXPECT_EQ (page->wowSyncedPad.isVisible(), synced);
        EXPECT_EQ (page->flutterPad.isVisible(), ! synced);
        EXPECT_EQ (page->wowPad.isVisible(), ! synced);
    }
}

// Width works only in stereo and not while bypassed; its label dims with it.
TEST_F (Pages, StereoEnablesWidthAndItsLabel)
{
    struct Case
    {
        bool stereo, bypassed, widthEnabled;
    };
    // Covers the four combinations, in an order where width goes off, on, off, off. The third row
    // takes it away by bypass alone, with stereo still on.
    const Case cases[] { { false, false, false }, { true, false, true }, { true, true, false }, { false, true, false } };
    auto page = build<AdvancedTab_2>();
    for (const auto& c : cases)
    {
        set ("wobbleBypass", c.bypassed ? 1.0f : 0.0f);
        set ("wobbleStereoParam", c.stereo ? 1.0f : 0.0f);
        EXPECT_EQ (page->widthSlider.isEnabled(), c.widthEnabled) << c.stereo << c.bypassed;
        // The label keeps its place and changes opacity: full when the knob works, about half when
        // it does not.
        EXPECT_EQ (page->widthLabel.findColour (juce::Label::textColourId).getAlpha(), c.widthEnabled ? 0xff : 0x80);
    }
    // The last case leaves the knob disabled, so the timer must show its name and no value.
    page->timerCallback();
    EXPECT_EQ (page->widthLabel.getText(), "WIDTH");
}

TEST (SaturationAutoGainRule, OutputFollowsModelAndDrive)
{
    struct Case
    {
        int model;
        float drive, output;
    };
    // The rows fit a straight line whose fraction is dropped: drive times 10/24 for model 0 and
    // times 15/24 for models 3 and 4, with a minus sign. Drive 12 on model 4 gives -7.5 and so -7,
    // where rounding would give -8. Drive 0 has to give 0.
    const Case cases[] { { 0, 24, -10 }, { 0, 12, -5 }, { 0, 0, 0 }, { 4, 12, -7 }, { 4, 24, -15 }, { 3, 24, -15 },
                         { 1, 5, -3 } };
    for (const auto& c : cases)
        EXPECT_EQ (SaturationAutoGain::outputFor (c.model, c.drive), c.output) << c.model << " " << c.drive;
}

// With auto gain on the output follows the drive and cannot be moved; off, it stays where it
// was and becomes usable; a model change alone does not move it.
TEST_F (Pages, AutoGainDrivesTheOutputKnob)
{
    auto page = build<AdvancedTab_3>();
    EXPECT_EQ (value ("paramDistOutput"), -5.0f); // defaults: Tape, drive 12
    EXPECT_FALSE (page->outputSlider.isEnabled());

    // Watches the output parameter as a host does. The page writes this parameter by itself, and a
    // host expects such writes between a gesture's begin and end, hence the count of zero below.
    HostView host (param ("paramDistOutput"));
    // Sent synchronously, so the page's listener has already moved the output when the next line
    // reads it: drive 24 on model 0 gives -10.
    page->driveSlider.setValue (24.0, juce::sendNotificationSync);
    EXPECT_EQ (value ("paramDistOutput"), -10.0f);
    EXPECT_EQ (host.valuesOutsideGesture, 0);

    // The new model counts from the next drive change on: the output stays at -10 now and becomes
    // -7 when the drive moves to 12.
    set ("distModel", 4.0f);
    EXPECT_EQ (value ("paramDistOutput"), -10.0f);
    page->driveSlider.setValue (12.0, juce::sendNotificationSync);
    EXPECT_EQ (value ("paramDistOutput"), -7.0f);

    // The mix knob must not set off the auto-gain calculation, although it sits on the same page.
    page->mixSlider.setValue (10.0, juce::sendNotificationSync);
    EXPECT_EQ (value ("paramDistOutput"), -7.0f);

    // The output knob has two conditions, and switching auto gain off must not enable it while the
    // page is bypassed. When the bypass ends it becomes usable with its last value.
    set ("distBypass", 1.0f);
    set ("autoGain", 0.0f);
    EXPECT_FALSE (page->outputSlider.isEnabled());
    set ("distBypass", 0.0f);
    EXPECT_TRUE (page->outputSlider.isEnabled());
    EXPECT_EQ (value ("paramDistOutput"), -7.0f);

    // The reverse trap: ending the bypass enables the page's controls in general, but this one has
    // to stay off while auto gain is on.
    set ("autoGain", 1.0f);
    set ("distBypass", 1.0f);
    set ("distBypass", 0.0f);
    EXPECT_FALSE (page->outputSlider.isEnabled());
}

// A click on most pages starts an undo step of its own; the saturation advanced, half-time and
// resampling pages do not.
TEST_F (Pages, AClickStartsANewUndoStep)
{
    for (const auto& kind : pageKinds)
    {
        SCOPED_TRACE (kind.name);
        auto page = kind.make (p());
        // Swallows the question and never answers, so that the click changes no parameter and just
        // its effect on the undo history is measured.
        page->presentDialog = [] (const juce::String&, std::function<void (int)>) {};
        // Changes made through this value go into the undo history, which the trace below depends
        // on.
        auto levelValue = p().apvts.getParameterAsValue ("decayParam");

        levelValue = 50.0f;
        // The starting value 50 is removed from the history, and a new step begins that holds the
        // change to 10.
        p().undoManager.clearUndoHistory();
        p().undoManager.beginNewTransaction();
        levelValue = 10.0f;
        clickReset (*page);
        levelValue = 20.0f;
        // Undoes one step. If the click began a new one, just the change from 10 to 20 is taken
        // back and 10 remains. If not, both changes share a step and the value returns to 50.
        p().undoManager.undo();

        const auto startsOwnStep = ! juce::StringArray { "AdvancedTab_3", "SimpleTab_5", "SimpleTab_6" }.contains (kind.name);
        EXPECT_EQ ((float) levelValue.getValue(), startsOwnStep ? 10.0f : 50.0f);
    }
}

// The header, band and knobs sit at their design places at scale 1 and 1.5.
TEST_F (Pages, LayoutAnchorsFollowTheScale)
{
    struct Case
    {
        float scale;
        // Positions include the rim, sizes do not. The bypass button lies 6 units in: 6 + 1 = 7 at
        // scale 1 and 6 * 1.5 + 1 = 10 at 1.5. Its side of 19 becomes 28, cut from 28.5.
        juce::Rectangle<int> bypass, reset, band, level;
    };
    // At 1.5 the whole pixel of rim is 1, so every position is offset by 1.
    const Case cases[] { { 1.0f, { 7, 6, 19, 19 }, { 130, 6, 19, 19 }, { 3, 59, 152, 120 }, { 21, 250, 116, 186 } },
                         { 1.5f, { 10, 8, 28, 28 }, { 194, 8, 28, 28 }, { 4, 88, 229, 180 }, { 31, 374, 174, 279 } } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.scale);
        // The page of the previous scale has gone at the end of its round, so the root can be
        // replaced here.
        auto page = build<SimpleTab_1> (c.scale);
        EXPECT_EQ (page->bypassButton.getBounds(), c.bypass);
        EXPECT_EQ (page->resetButton.getBounds(), c.reset);
        EXPECT_EQ (page->carousel.getBounds(), c.band);
        EXPECT_EQ (page->levelSlider.getBounds(), c.level);
        const auto box = page->vinylComboBox.getBounds();
        EXPECT_EQ (box.getX(), c.band.getX());
        EXPECT_EQ (box.getWidth(), c.band.getWidth());
        // The gap of 5 units is added before the cut to whole pixels: at 1.5 the band ends at 268,
        // plus 7.5 is 275.5, so the box starts at 275.
        EXPECT_EQ (box.getY(), (int) ((float) c.band.getBottom() + 5.0f * c.scale));
    }

    // A page with no size places nothing.
    SimpleTab_3 empty (p(), true);
    empty.setBounds (0, 0, 0, 0);
    EXPECT_TRUE (empty.driveSlider.getBounds().isEmpty());
}

// The card is painted inside a whole-pixel rim and the page takes no clicks of its own.
TEST_F (Pages, CardLeavesTheRimClearAndPassesClicksOn)
{
    auto page = build<SimpleTab_2>();
    // Transparent at the start, so a pixel the page does not paint keeps alpha 0.
    juce::Image image (juce::Image::ARGB, page->getWidth(), page->getHeight(), true);
    juce::Graphics g (image);
    // Paints the page with its children, straight into the image and without a window on screen.
    page->paintEntireComponent (g, false);
    // The leftmost column belongs to the rim and must stay clear, while the middle of the card
    // must be fully opaque.
    EXPECT_EQ (image.getPixelAt (0, page->getHeight() / 2).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (page->getWidth() / 2, page->getHeight() / 2).getAlpha(), 0xff);

    // Both start as the opposite of what is expected, so the check cannot pass on values the call
    // did not write.
    bool self = true, children = false;
    page->getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_TRUE (children);
}

// The curves move only while the host plays and the module runs, and crawl during a flux dip.
TEST_F (Pages, ModulationCurvesFollowPlayBypassAndFlux)
{
    auto page = build<AdvancedTab_2>();
    auto& wobble = p().wobbleChoice.dsp;
    // One curve from each pad, because a flux event has to slow one of them and not the other.
    auto& wowCurve = *page->wowPad.curves[0];
    auto& flutterCurve = *page->flutterPad.curves[0];
    // The phase step of a curve at full speed, in radians: a rate of 3 gives 2 * pi * 3 / 60,
    // about 0.314.
    const auto full = [] (const FlutterAndWowLineComponent& c) {
        return juce::MathConstants<float>::twoPi * c.rate / 60.0f;
    };

    // Written straight into the effect, in place of a processed block that would report the
    // transport.
    wobble.hostIsPlaying = false;
    page->timerCallback();
    EXPECT_EQ (wowCurve.phaseIncrement, 0.0f);

    wobble.hostIsPlaying = true;
    page->timerCallback();
    EXPECT_FLOAT_EQ (wowCurve.phaseIncrement, full (wowCurve));

    wobble.wowFluxEventActive = true;
    page->timerCallback();
    // The event belongs to the wow, so its curve drops to 8 percent of its speed while the flutter
    // curve keeps its own.
    EXPECT_FLOAT_EQ (wowCurve.phaseIncrement, 0.08f * full (wowCurve));
    EXPECT_FLOAT_EQ (flutterCurve.phaseIncrement, full (flutterCurve));
    // Cleared before the bypass check, so that the standstill there has a single cause.
    wobble.wowFluxEventActive = false;

    // The host still counts as playing, so the bypass alone has to stop both curves.
    set ("wobbleBypass", 1.0f);
    page->timerCallback();
    EXPECT_EQ (wowCurve.phaseIncrement, 0.0f);
    EXPECT_EQ (flutterCurve.phaseIncrement, 0.0f);
    // Not a parameter, so SetUp() would not restore it for the next test.
    wobble.hostIsPlaying = false;
}

// An arrow of the noise carousel moves the category and the shown box in the same click.
TEST_F (Pages, NoiseArrowChangesCategoryAndBoxAtOnce)
{
    auto page = build<SimpleTab_1>();
    // Starts on the last family so that the arrow must also wrap round, from 7 to 0.
    set ("paramTab1Choices", 7.0f);
    page->timerCallback();
    page->carousel.nextButton.click();
    // No timer call comes between the click and these checks; the click itself must move the
    // category and swap the boxes.
    EXPECT_EQ (value ("paramTab1Choices"), 0.0f);
    EXPECT_TRUE (page->vinylComboBox.isVisible());
    EXPECT_FALSE (page->weatherComboBox.isVisible());
}

// A double-click on a bound knob returns it to the parameter's default.
TEST_F (Pages, BoundKnobsReturnToTheirDefaultOnDoubleClick)
{
    auto page = build<SimpleTab_3>();
    // Moved away from the default first, so that a return value taken from the current position
    // would show up as 20 instead of 12.
    set ("distDrive", 20.0f);
    ASSERT_TRUE (page->driveSlider.isDoubleClickReturnEnabled());
    EXPECT_EQ (page->driveSlider.getDoubleClickReturnValue(), 12.0);
}

namespace
{
// What one control shows, as a number: a knob's value, a thumb of a two-value slider, a
// switch, the carousel's picture, a box's item, or one axis of a pad's first thumb.
enum class Shown
{
    // value suits controls with a single number; low and high are for two-thumb sliders, x and y
    // for pads. The overloads for buttons, carousels and boxes ignore it.
    value, low, high, x, y
};

// The static type of the control selects the overload, so a binding needs no type switch at run
// time. low and high may be asked only of a slider with two thumbs.
double shownBy (juce::Slider& slider, Shown part)
{
    return part == Shown::low ? slider.getMinValue() : part == Shown::high ? slider.getMaxValue() : slider.getValue();
}
double shownBy (juce::Button& button, Shown) { return button.getToggleState() ? 1.0 : 0.0; }
// The picture's index stands in for the value; it is compared with an earlier reading and not with
// the parameter's own number.
double shownBy (SlidingImagePanel& carousel, Shown) { return carousel.currentIndex; }
double shownBy (juce::ComboBox& box, Shown) { return box.getSelectedId(); }
// Any part other than x reads the vertical axis, so a pad binding has to name its axis. Each axis
// needs at least one slider.
double shownBy (RectangleWithDragThumbs& pad, Shown part)
{
    return (part == Shown::x ? pad.xSliders : pad.ySliders)[0]->getValue();
}

struct Binding
{
    const char* control;
    // Takes the component as its base type so that bindings of different pages fit in one list.
    std::function<double (juce::Component&)> read;
    const char* parameterID;
};

// A control of a page or section, named by its member.
template <typename Owner, auto member>
Binding bound (const char* control, const char* parameterID, Shown part = Shown::value)
{
    // The member pointer is a template argument, so the compiler picks the fitting shownBy() and
    // rejects a member that is not there. The downcast is unchecked: the binding may be used only
    // on a component of type Owner. The part is captured by value because the lambda outlives this
    // call.
    return { control, [part] (juce::Component& owner) { return shownBy (static_cast<Owner&> (owner).*member, part); },
             parameterID };
}

struct BoundComponent
{
    // The factory and the bindings of one entry must name the same type, because the bindings cast
    // to it without a check.
    const char* name;
    std::function<std::unique_ptr<juce::Component> (ZUVBasePluginAudioProcessor&)> make;
    std::vector<Binding> bindings;
};

template <typename Owner>
std::function<std::unique_ptr<juce::Component> (ZUVBasePluginAudioProcessor&)> makeComponent()
{
    return [] (ZUVBasePluginAudioProcessor& processor)
    {
        // Pages take a second constructor argument and the two sections do not. The branch that
        // does not apply is never instantiated, which is what lets one template serve both.
        if constexpr (std::is_base_of_v<EffectPage, Owner>)
            return std::unique_ptr<juce::Component> (std::make_unique<Owner> (processor, true));
        else
            return std::unique_ptr<juce::Component> (std::make_unique<Owner> (processor));
    };
}

// The bindings every noise page shares: the family carousel and one box per family.
template <typename Page>
std::vector<Binding> noiseBindings (std::vector<Binding> own)
{
    // The members are named through Page, so the same list is built afresh for the simple and the
    // advanced page, each with its own casts.
    std::vector<Binding> all {
        bound<Page, &Page::bypassButton> ("power", "noiseBypassParam"),
        bound<Page, &Page::carousel> ("carousel", "paramTab1Choices"),
        bound<Page, &Page::vinylComboBox> ("vinyl box", "Vinyl Type"),
        bound<Page, &Page::tapeComboBox> ("tape box", "Tape Type"),
        bound<Page, &Page::vhsComboBox> ("VHS box", "VHS Type"),
        bound<Page, &Page::gramophoneComboBox> ("gramophone box", "Gramophone Type"),
        bound<Page, &Page::radioComboBox> ("radio box", "Radio Type"),
        bound<Page, &Page::filmProjectorComboBox> ("projector box", "Film Projector Type"),
        bound<Page, &Page::noiseComboBox> ("noise box", "Noise Type"),
        bound<Page, &Page::weatherComboBox> ("weather box", "Weather Type"),
    };
    // The page's own knobs go behind the shared ones; order has no effect on the test, as each
    // binding starts from a fresh component.
    all.insert (all.end(), own.begin(), own.end());
    return all;
}

template <typename Page>
std::vector<Binding> reverbBindings (std::vector<Binding> own)
{
    // The four controls both reverb pages have. The simple page passes an empty list and gets just
    // these.
    std::vector<Binding> all {
        bound<Page, &Page::bypassButton> ("power", "timeBypass"),
        bound<Page, &Page::carousel> ("carousel", "reverbChoices"),
        bound<Page, &Page::reverbSlider> ("reverb knob", "reverbMixParam"),
        bound<Page, &Page::decaySlider> ("decay knob", "decayParam"),
    };
    all.insert (all.end(), own.begin(), own.end());
    return all;
}
} // namespace

// Each control of every page and of both sections follows its own parameter: moved by the
// host, the parameter changes what that very control shows, so two controls with swapped
// bindings fail here.
TEST_F (Pages, EveryShownParameterReachesItsControl)
{
    using Eq = EQSection;
    using Tape = LastParametersTab;
    // An id may appear twice where two controls show one parameter: the free and the synced
    // flutter pad share flutterDepth but have different parameters across. A range slider takes
    // two rows, one for each thumb, so exchanged thumbs are caught. A new control is covered once
    // it gets a row here.
    const BoundComponent components[] {
        { "SimpleTab_1", makeComponent<SimpleTab_1>(),
          noiseBindings<SimpleTab_1> ({ bound<SimpleTab_1, &SimpleTab_1::levelSlider> ("level knob", "tab1_level") }) },
        { "AdvancedTab_1", makeComponent<AdvancedTab_1>(),
          noiseBindings<AdvancedTab_1> ({ bound<AdvancedTab_1, &AdvancedTab_1::levelSlider> ("level knob", "tab1_level"),
                                          bound<AdvancedTab_1, &AdvancedTab_1::followSlider> ("follow knob", "tab1_follow"),
                                          bound<AdvancedTab_1, &AdvancedTab_1::duckSlider> ("duck knob", "tab1_duck"),
                                          bound<AdvancedTab_1, &AdvancedTab_1::ageSlider> ("age knob", "tab1_age") }) },
        { "SimpleTab_2", makeComponent<SimpleTab_2>(),
          { bound<SimpleTab_2, &SimpleTab_2::bypassButton> ("power", "wobbleBypass"),
            bound<SimpleTab_2, &SimpleTab_2::carousel> ("carousel", "wobbleChoices"),
            bound<SimpleTab_2, &SimpleTab_2::levelSlider> ("level knob", "wobbleCombinedLevel") } },
        { "AdvancedTab_2", makeComponent<AdvancedTab_2>(),
          { bound<AdvancedTab_2, &AdvancedTab_2::bypassButton> ("power", "wobbleBypass"),
            bound<AdvancedTab_2, &AdvancedTab_2::stereoButton> ("stereo switch", "wobbleStereoParam"),
            bound<AdvancedTab_2, &AdvancedTab_2::syncButton> ("sync switch", "flutterSyncToBpm"),
            bound<AdvancedTab_2, &AdvancedTab_2::fluxSlider> ("flux knob", "wobbleFluxParam"),
            bound<AdvancedTab_2, &AdvancedTab_2::widthSlider> ("width knob", "wobbleWidthParam"),
            bound<AdvancedTab_2, &AdvancedTab_2::flutterPad> ("flutter pad across", "flutterRate", Shown::x),
            bound<AdvancedTab_2, &AdvancedTab_2::flutterPad> ("flutter pad up", "flutterDepth", Shown::y),
            bound<AdvancedTab_2, &AdvancedTab_2::wowPad> ("wow pad across", "wowRate", Shown::x),
            bound<AdvancedTab_2, &AdvancedTab_2::wowPad> ("wow pad up", "wowDepth", Shown::y),
            bound<AdvancedTab_2, &AdvancedTab_2::flutterSyncedPad> ("synced flutter pad across", "flutterSyncedRate",
                                                                   Shown::x),
            bound<AdvancedTab_2, &AdvancedTab_2::flutterSyncedPad> ("synced flutter pad up", "flutterDepth", Shown::y),
            bound<AdvancedTab_2, &AdvancedTab_2::wowSyncedPad> ("synced wow pad across", "wowInterval", Shown::x),
            bound<AdvancedTab_2, &AdvancedTab_2::wowSyncedPad> ("synced wow pad up", "wowDepth", Shown::y) } },
        { "SimpleTab_3", makeComponent<SimpleTab_3>(),
          { bound<SimpleTab_3, &SimpleTab_3::bypassButton> ("power", "distBypass"),
            bound<SimpleTab_3, &SimpleTab_3::carousel> ("carousel", "distModel"),
            bound<SimpleTab_3, &SimpleTab_3::driveSlider> ("drive knob", "distDrive") } },
        { "AdvancedTab_3", makeComponent<AdvancedTab_3>(),
          { bound<AdvancedTab_3, &AdvancedTab_3::bypassButton> ("power", "distBypass"),
            bound<AdvancedTab_3, &AdvancedTab_3::carousel> ("carousel", "distModel"),
            bound<AdvancedTab_3, &AdvancedTab_3::driveSlider> ("drive knob", "distDrive"),
            bound<AdvancedTab_3, &AdvancedTab_3::mixSlider> ("mix knob", "distMix"),
            bound<AdvancedTab_3, &AdvancedTab_3::toneSlider> ("tone knob", "paramTone"),
            bound<AdvancedTab_3, &AdvancedTab_3::outputSlider> ("output knob", "paramDistOutput"),
            bound<AdvancedTab_3, &AdvancedTab_3::autoGainButton> ("auto-gain switch", "autoGain"),
            bound<AdvancedTab_3, &AdvancedTab_3::rangeSlider> ("cut range, low thumb", "lowFreqCutoff", Shown::low),
            bound<AdvancedTab_3, &AdvancedTab_3::rangeSlider> ("cut range, high thumb", "highFreqCutoff", Shown::high) } },
        { "SimpleTab_4", makeComponent<SimpleTab_4>(), reverbBindings<SimpleTab_4> ({}) },
        { "AdvancedTab_4", makeComponent<AdvancedTab_4>(),
          reverbBindings<AdvancedTab_4> (
              { bound<AdvancedTab_4, &AdvancedTab_4::duckSlider> ("duck knob", "reverbDuck"),
                bound<AdvancedTab_4, &AdvancedTab_4::widthSlider> ("width knob", "stereoWidth"),
                bound<AdvancedTab_4, &AdvancedTab_4::rangeSlider> ("cut range, low thumb", "reverbLowCut", Shown::low),
                bound<AdvancedTab_4, &AdvancedTab_4::rangeSlider> ("cut range, high thumb", "reverbHighCut",
                                                                   Shown::high) }) },
        { "SimpleTab_5", makeComponent<SimpleTab_5>(),
          { bound<SimpleTab_5, &SimpleTab_5::bypassButton> ("power", "timeStretch_bypass"),
            bound<SimpleTab_5, &SimpleTab_5::speedSlider> ("speed knob", "timeStretch_speed"),
            bound<SimpleTab_5, &SimpleTab_5::intervalSlider> ("interval knob", "timeStretch_interval"),
            bound<SimpleTab_5, &SimpleTab_5::mixSlider> ("mix knob", "timeStretch_mix"),
            bound<SimpleTab_5, &SimpleTab_5::reverseButton> ("reverse switch", "timeStretch_reverse") } },
        { "SimpleTab_6", makeComponent<SimpleTab_6>(),
          { bound<SimpleTab_6, &SimpleTab_6::bypassButton> ("power", "resampleBypass"),
            bound<SimpleTab_6, &SimpleTab_6::modeButton> ("mode switch", "resampleMode"),
            bound<SimpleTab_6, &SimpleTab_6::degradeSlider> ("degrade knob", "resampleDownsample"),
            bound<SimpleTab_6, &SimpleTab_6::crushSlider> ("crush knob", "resampleBitCrush"),
            bound<SimpleTab_6, &SimpleTab_6::smoothSlider> ("smooth knob", "resampleSmooth"),
            bound<SimpleTab_6, &SimpleTab_6::rangeSlider> ("cut range, low thumb", "resampleLowCutoff", Shown::low),
            bound<SimpleTab_6, &SimpleTab_6::rangeSlider> ("cut range, high thumb", "resampleHighCutoff", Shown::high) } },
        { "EQSection", makeComponent<Eq>(),
          { bound<Eq, &Eq::compBypassButton> ("compressor power", "compressorBypass"),
            bound<Eq, &Eq::compOrderButton> ("compressor order", "comprProcessAfterChain"),
            bound<Eq, &Eq::compAmountSlider> ("compressor amount", "compressorGainReductionLimit"),
            bound<Eq, &Eq::compStyleButton> ("compressor style", "compChoices"),
            bound<Eq, &Eq::eqBypassButton> ("EQ power", "eqBypass"),
            bound<Eq, &Eq::eqOrderButton> ("EQ order", "eqProcessAfterChain"),
            bound<Eq, &Eq::highGainSlider> ("high gain", "midHighGain"),
            bound<Eq, &Eq::shelfOrPeakButton> ("shelf or peak", "eqUseHighPeakOrShelf"),
            bound<Eq, &Eq::cutRangeSlider> ("cut range, low thumb", "lowCutFreq", Shown::low),
            bound<Eq, &Eq::cutRangeSlider> ("cut range, high thumb", "highCutFreq", Shown::high) } },
        { "LastParametersTab", makeComponent<Tape>(),
          { bound<Tape, &Tape::playStopButton> ("start/stop", "tapeStop_stop"),
            bound<Tape, &Tape::startSpeedSlider> ("start speed", "tapeStop_startSpeed"),
            bound<Tape, &Tape::stopSpeedSlider> ("stop speed", "tapeStop_endSpeed"),
            bound<Tape, &Tape::startSyncButton> ("start sync", "tapeStop_startSync"),
            bound<Tape, &Tape::stopSyncButton> ("stop sync", "tapeStop_stopSync"),
            bound<Tape, &Tape::startIntervalSlider> ("start interval", "tapeStop_startInterval"),
            bound<Tape, &Tape::stopIntervalSlider> ("stop interval", "tapeStop_stopInterval"),
            bound<Tape, &Tape::driftRippleModeButton> ("wobble mode", "drift_and_ripple_modes"),
            bound<Tape, &Tape::driftRippleSlider> ("wobble level", "drift_and_ripple_level"),
            bound<Tape, &Tape::widthSlider> ("width", "width_level"),
            bound<Tape, &Tape::dropoutModeSlider> ("dropout mode", "dropout_modes"),
            bound<Tape, &Tape::dropoutLevelSlider> ("dropout level", "dropout_level") } },
    };

    for (const auto& c : components)
        for (const auto& binding : c.bindings)
        {
            SCOPED_TRACE (juce::String (c.name) + ", " + binding.control + ", " + binding.parameterID);
            // Run for each binding, since the one before left its parameter at an end of the
            // range.
            SetUp();
            // Built after the reset, so the control starts from the defaults and the first reading
            // is the default's picture.
            auto component = c.make (p());
            auto& parameter = param (binding.parameterID);
            // Read before the parameter moves. The tests compare readings of the same control,
            // because an item id, an index and a knob value have no common scale.
            const auto before = binding.read (*component);

            // To the far end of the range from the default, so that every kind of parameter
            // (a two-item choice too) lands on another value.
            parameter.setValueNotifyingHost (parameter.getDefaultValue() >= 0.5f ? 0.0f : 1.0f);
            // Read with no timer call between, so the control must follow the change itself. Being
            // different is enough: a control bound to some other parameter would stay where it
            // was.
            EXPECT_NE (binding.read (*component), before) << "the control did not follow its parameter";
        }
}
