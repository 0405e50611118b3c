// The noise module's window: its frame, the page and theme it shows and follows, what its
// controls tell the host, and its preset bar.
#include "gui/editor/ModuleEditor.h"
#include "gui/tabs/NoisePages.h"
#include "support/PresetFolderFixture.h"
#include "support/ProcessorHarness.h"
#include "support/ModuleWindowPictures.h"
#include "support/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace juce
{
// JUCE's own one-message step of the Linux message loop.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
using Window = AudioPluginAudioProcessorEditor;
using Place = Window::Place;

// The caller owns the window. An editor of another type gives a null pointer, which the opening
// test asserts against. The processor has to outlive the window, so the tests declare their rig
// first.
std::unique_ptr<Window> openWindow (ZUVBasePluginAudioProcessor& processor)
{
    return std::unique_ptr<Window> (dynamic_cast<Window*> (processor.createEditor()));
}

// Builds the state a host would hand back for a given page and theme. It borrows the processor's
// two flags and puts them back afterwards, so that restoring the state later is a real change and
// not a repeat of what is already set.
juce::MemoryBlock stateWith (ZUVBasePluginAudioProcessor& processor, bool simplePage, bool dark)
{
    const auto simple = processor.distUIState.load(), theme = processor.isShowingLightMode.load();
    processor.distUIState = simplePage;
    processor.isShowingLightMode = dark;
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    processor.distUIState = simple;
    processor.isShowingLightMode = theme;
    return block;
}

// A click as the user makes it: the framework delivers it through the message loop.
void click (juce::Button& button)
{
    // triggerClick posts a message and does not call the handler itself, so nothing has happened
    // until the queue is run. The loop ends when no message is waiting, or after 50, so a window
    // that keeps posting cannot hold it forever.
    button.triggerClick();
    for (int i = 0; i < 50 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }
}
} // namespace

TEST (NoiseModuleWindow, OpensAtItsDesignSizeWithEveryPartInPlace)
{
    ProcessorHarness rig;
    auto window = openWindow (*rig.processor);
    ASSERT_NE (window, nullptr) << "the product's own window, not a generic one";
    EXPECT_EQ (window->getWidth(), 400);
    EXPECT_EQ (window->getHeight(), 545);
    EXPECT_FALSE (window->isResizable());

    // Both pages have the same bounds, as one of them is visible at a time. The page switch begins
    // at y 472 while the pages reach down to 509, so it overlaps their lower end.
    const struct
    {
        juce::Component* part;
        Place place;
        juce::Rectangle<int> bounds;
    } cases[] { { &window->presetPanel, Place::presetBar, { 16, 7, 367, 27 } },
                { window->simpleTab.get(), Place::pages, { 120, 40, 160, 469 } },
                { window->advancedTab.get(), Place::pages, { 120, 40, 160, 469 } },
                { &window->simpleAdvancedButton, Place::pageSwitch, { 171, 472, 83, 41 } },
                { &window->darkModeButton, Place::themeSwitch, { 360, 509, 40, 36 } } };
    for (const auto& c : cases)
    {
        EXPECT_EQ (c.part->getBounds(), c.bounds) << c.part->getName();
        // At scale 1 a part's bounds are its design box, so the layout and the table of places are
        // checked against the same numbers.
        EXPECT_EQ (Window::designBox (c.place), c.bounds);
    }
    // The logo is not among the components above, so its place is checked through the design box
    // alone.
    EXPECT_EQ (Window::designBox (Place::logo), juce::Rectangle<int> (6, 509, 54, 36));
}

TEST (NoiseModuleWindow, ScalesEveryPartWithTheWindow)
{
    ProcessorHarness rig;
    auto window = openWindow (*rig.processor);
    // Every number doubles: the preset bar's 16, 7, 367, 27 becomes 32, 14, 734, 54.
    window->setWindowScale (2.0f);
    EXPECT_EQ (window->getWidth(), 800);
    EXPECT_EQ (window->getHeight(), 1090);
    EXPECT_EQ (window->presetPanel.getBounds(), juce::Rectangle<int> (32, 14, 734, 54));
    EXPECT_EQ (window->simpleTab->getBounds(), juce::Rectangle<int> (240, 80, 320, 938));
    EXPECT_EQ (window->simpleAdvancedButton.getBounds(), juce::Rectangle<int> (342, 944, 166, 82));
    EXPECT_EQ (window->darkModeButton.getBounds(), juce::Rectangle<int> (720, 1018, 80, 72));
    // The page lays its own controls out at the window's scale.
    EXPECT_EQ (window->presetPanel.saveButton.getBounds(), juce::Rectangle<int> (684, 0, 50, 50));

    // Going back must give the first layout exactly. Within the bar the save button ends at the
    // right edge at both scales: 684 + 50 = 734 and 342 + 25 = 367.
    window->setWindowScale (1.0f);
    EXPECT_EQ (window->getWidth(), 400);
    EXPECT_EQ (window->presetPanel.saveButton.getBounds(), juce::Rectangle<int> (342, 0, 25, 25));

    // A host's display scale leaves the design size and scales the whole picture.
    window->setScaleFactor (2.0f);
    // JUCE applies the host's factor as a transform, so the window's own width stays 400 and just
    // its bounds on the screen double.
    EXPECT_EQ (window->getWidth(), 400);
    EXPECT_EQ (window->getScreenBounds().getWidth(), 800);
    const auto picture = window->createComponentSnapshot (window->getLocalBounds(), true, 2.0f);
    EXPECT_EQ (picture.getWidth(), 800);
    EXPECT_EQ (picture.getHeight(), 1090);
}

TEST (NoiseModuleWindow, OpensOnThePageAndThemeTheProcessorHolds)
{
    const struct
    {
        bool simple, dark;
    } cases[] { { true, false }, { false, false }, { true, true }, { false, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.simple ? "simple " : "advanced ") + (c.dark ? "dark" : "light"));
        ProcessorHarness rig;
        // Both flags are set before the window exists, since the test is about what it reads while
        // opening.
        rig.processor->distUIState = c.simple;
        rig.processor->isShowingLightMode = c.dark;
        auto window = openWindow (*rig.processor);

        EXPECT_EQ (window->simpleTab->isVisible(), c.simple);
        EXPECT_EQ (window->advancedTab->isVisible(), ! c.simple);
        EXPECT_EQ (window->simpleAdvancedButton.getToggleState(), c.simple);
        EXPECT_EQ (window->darkModeButton.getToggleState(), c.dark);
        EXPECT_EQ (window->showsDarkTheme(), c.dark);
        // The hidden page gets the theme as well, so that switching pages later does not bring up
        // one in the old colours.
        EXPECT_EQ (window->simpleTab->darkUI, c.dark);
        EXPECT_EQ (window->advancedTab->darkUI, c.dark);
        // Opening changes neither setting.
        EXPECT_EQ (rig.processor->distUIState.load(), c.simple);
        EXPECT_EQ (rig.processor->isShowingLightMode.load(), c.dark);
    }
}

TEST (NoiseModuleWindow, SwitchesChangeOneSettingEachAndAReopenedWindowKeepsThem)
{
    ProcessorHarness rig;
    auto& processor = *rig.processor;
    {
        auto window = openWindow (processor);
        // Draws the whole window and reads one pixel. The point (20, 60) lies below the preset
        // bar, which ends at y 34, and left of the pages, which start at x 120, so it shows the
        // bare panel.
        const auto panelBrightness = [&]
        { return window->createComponentSnapshot (window->getLocalBounds()).getPixelAt (20, 60).getBrightness(); };
        const auto lightPanel = panelBrightness();
        click (window->darkModeButton);
        // Brightness runs from 0 to 1. Asking for a drop of 0.3 rules out a cached light picture
        // with small changes on top.
        EXPECT_LT (panelBrightness(), lightPanel - 0.3f) << "the panel is drawn afresh in the new theme";
        EXPECT_TRUE (processor.isShowingLightMode.load());
        EXPECT_TRUE (window->simpleTab->isVisible()) << "the theme switch leaves the page";
        EXPECT_TRUE (window->advancedTab->darkUI);

        click (window->simpleAdvancedButton);
        EXPECT_FALSE (processor.distUIState.load());
        EXPECT_TRUE (window->advancedTab->isVisible());
        EXPECT_FALSE (window->simpleTab->isVisible());
        EXPECT_TRUE (processor.isShowingLightMode.load()) << "the page switch leaves the theme";
    }

    // The first window is gone by now, closed at the end of the block above, so the processor
    // alone can have kept the page and the theme.
    auto reopened = openWindow (processor);
    EXPECT_TRUE (reopened->advancedTab->isVisible());
    EXPECT_TRUE (reopened->showsDarkTheme());

    // And a state saved now carries both.
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    const auto tree = juce::ValueTree::readFromData (block.getData(), block.getSize());
    EXPECT_FALSE ((bool) tree["distUIState"]);
    EXPECT_TRUE ((bool) tree["isShowingLightMode"]);
}

// A project the host restores while the window is open brings its page and theme with it.
TEST (NoiseModuleWindow, FollowsAStateTheHostRestoresWhileOpen)
{
    ProcessorHarness rig;
    auto& processor = *rig.processor;
    auto window = openWindow (processor);

    // From the default of simple and light, the first state changes both settings, the second just
    // the page, the third just the theme and the last just the page again.
    for (const auto& [simple, dark] : { std::pair { false, true }, std::pair { true, true }, std::pair { true, false },
                                       std::pair { false, false } })
    {
        SCOPED_TRACE (juce::String (simple ? "simple " : "advanced ") + (dark ? "dark" : "light"));
        const auto state = stateWith (processor, simple, dark);
        processor.setStateInformation (state.getData(), (int) state.getSize());
        // The window picks up a restored state on its timer. Calling the tick directly avoids
        // waiting for a real one.
        window->timerCallback();

        EXPECT_EQ (window->simpleTab->isVisible(), simple);
        EXPECT_EQ (window->advancedTab->isVisible(), ! simple);
        EXPECT_EQ (window->simpleAdvancedButton.getToggleState(), simple);
        EXPECT_EQ (window->darkModeButton.getToggleState(), dark);
        EXPECT_EQ (window->showsDarkTheme(), dark);
        EXPECT_EQ (window->simpleTab->darkUI, dark);
    }
}

// Every write the window's controls make reaches the host inside a change gesture, so a host
// records automation and undo as one move.
TEST (NoiseModuleWindow, ControlsWriteInsideChangeGestures)
{
    ProcessorHarness rig;
    auto& processor = *rig.processor;
    processor.distUIState = false;
    auto window = openWindow (processor);
    window->setBounds (0, 0, 400, 545);
    auto& page = dynamic_cast<AdvancedTab_1&> (*window->advancedTab);
    // Answers the page's question at once with 1, so no dialog opens and the reset goes ahead
    // inside the test.
    page.presentDialog = [] (const juce::String&, std::function<void (int)> answered) { answered (1); };

    const struct
    {
        const char* name;
        const char* parameterID;
        std::function<void()> act;
        // Runs before the value is noted. The reset needs it: the level starts at its default, so
        // it is first moved to 10 to give the reset something to change.
        std::function<void()> prepare = [] {};
    } cases[] {
        { "knob drag", "tab1_follow",
          [&]
          {
              auto& knob = page.followSlider;
              const auto centre = knob.getLocalBounds().getCentre().toFloat();
              knob.mouseDown (WidgetTestSupport::mouseEvent (knob, centre, centre));
              // Drags upwards in five steps of 10 pixels between one press and one release, so
              // several writes have to fall inside a gesture.
              for (int step = 1; step <= 5; ++step)
                  knob.mouseDrag (WidgetTestSupport::mouseEvent (knob, centre.translated (0, -10.0f * (float) step), centre));
              knob.mouseUp (WidgetTestSupport::mouseEvent (knob, centre.translated (0, -50.0f), centre));
          } },
        { "carousel arrow", "paramTab1Choices", [&] { page.carousel.nextButton.click(); } },
        { "variant box", "Vinyl Type", [&] { page.vinylComboBox.setSelectedItemIndex (0, juce::sendNotificationSync); } },
        { "reset", "tab1_level", [&] { click (page.resetButton); }, [&] { rig.set ("tab1_level", 10.0f); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto* parameter = processor.apvts.getParameter (c.parameterID);
        ASSERT_NE (parameter, nullptr);
        c.prepare();
        const auto before = parameter->getValue();
        // The listener is attached after prepare has run, so it sees the control's own writes and
        // not the preparation.
        WidgetTestSupport::HostView host (*parameter);
        c.act();
        EXPECT_NE (parameter->getValue(), before) << "the control wrote its parameter";
        EXPECT_FALSE (host.values.empty());
        // A value sent before the first begin or after the last end would count here, even if
        // begins and ends are equal in number.
        EXPECT_EQ (host.valuesOutsideGesture, 0);
        EXPECT_EQ (host.begins, host.ends);
        EXPECT_GE (host.begins, 1);
    }
}

TEST (NoiseModuleWindow, UndoAndRedoActOnTheProcessorsHistory)
{
    ProcessorHarness rig;
    auto& processor = *rig.processor;
    auto window = openWindow (processor);
    auto* level = processor.apvts.getParameter ("tab1_level");
    const auto before = level->getValue();

    // Starts a fresh step in the history, so whatever happened while the window opened is not
    // undone together with the change below.
    processor.undoManager.beginNewTransaction();
    level->setValueNotifyingHost (0.9f);
    processor.apvts.copyState(); // what the state's own timer does: the change reaches the history
    // Closes the step that holds the new level, so undo takes back this change and leaves anything
    // later apart.
    processor.undoManager.beginNewTransaction();
    click (window->presetPanel.undoButton);
    EXPECT_FLOAT_EQ (level->getValue(), before);
    click (window->presetPanel.redoButton);
    EXPECT_FLOAT_EQ (level->getValue(), 0.9f);
}

// The frame as the single-page products use it: no page switch, the one page always shown, the
// page flag never touched, the dark shadow lower.
TEST (NoiseModuleWindow, ASinglePageFrameShowsItsPageAndLeavesThePageFlagAlone)
{
    ProcessorHarness rig;
    auto& processor = *rig.processor;
    // In a two-page window false would bring up the advanced page. Here the one page must show all
    // the same, and the flag must still be false at the end.
    processor.distUIState = false;

    // No advanced page is filled in, and that absence is what turns the page switch off. Code that
    // handles advancedTab has to allow for null in such a window.
    ModuleWindow::Description description;
    description.accent = juce::Colour (0xff83d283);
    description.simplePage = ModuleWindow::page<SimpleTab_1> (processor);
    description.darkShadowTop = 50;
    Window window (processor, std::move (description));

    EXPECT_FALSE (window.hasPageSwitch());
    EXPECT_FALSE (window.simpleAdvancedButton.isVisible());
    EXPECT_EQ (window.advancedTab, nullptr);
    EXPECT_TRUE (window.simpleTab->isVisible());
    EXPECT_EQ (window.simpleTab->getBounds(), juce::Rectangle<int> (120, 40, 160, 469));

    // A theme change, a preset step and a timer tick: in a two-page window the page may be brought
    // up to date on such occasions, so none of them may hide the page or write the flag here.
    click (window.darkModeButton);
    click (window.presetPanel.nextButton);
    window.timerCallback();
    EXPECT_TRUE (processor.isShowingLightMode.load());
    EXPECT_TRUE (window.simpleTab->darkUI);
    EXPECT_TRUE (window.simpleTab->isVisible());
    EXPECT_FALSE (processor.distUIState.load()) << "a single-page window never writes the page flag";

    const auto picture = window.createComponentSnapshot (window.getLocalBounds());
    EXPECT_EQ (picture.getWidth(), 400);
}

TEST (NoiseModuleWindow, EveryPictureTheWindowDrawsIsInTheProductsOwnTable)
{
    // The product embeds a chosen list of pictures; one left out would silently not be drawn.
    ArtworkHolder artwork;
    // A missing picture gives an invalid image, and a missing drawing below gives null. Neither
    // stops the program, so each has to be looked up by name to be noticed.
    for (const auto* image : { "tabshadow2x_png", "tab_shadow_dark_png", "light_bg_shadow_png", "dark_bg_shadow_png",
                               "mainSlider_shadow_png", "dark_shadow_main_slider_png", "small_slider_light_shadow_png" })
        EXPECT_TRUE (artwork->getImage (image).isValid()) << image;
    for (const auto* drawable : { "zuvLogoSVG_svg", "noise_label_svg", "Drag_Icon_dots_MURK_svg", "resetIcon_svg",
                                  "undoButton_svg", "redoButton_svg", "saveButton_svg", "vinyl_svg", "Weather_svg",
                                  "large_slider_thumb_svg", "medium_slider_thumb_svg", "small_dial_scale_svg" })
        EXPECT_NE (artwork->getDrawable (drawable), nullptr) << drawable;
    // And nothing of the main plug-in's frame comes along.
    EXPECT_EQ (artwork->getDrawable ("plugin_name_logo_svg"), nullptr);
    EXPECT_FALSE (artwork->getImage ("knob_png").isValid());
}

// The theme switch: the knob at the left in the track's metal while light, at the right in the
// product's accent while dark; hovering or pressing draws nothing different.
TEST (NoiseModuleWindow, ThemeSwitchDrawsItsKnobByItsStateAlone)
{
    for (const auto on : { false, true })
    {
        const auto geometry = LightDarkButtonLAF::geometry (1.0f, on);
        EXPECT_EQ (geometry.track, juce::Rectangle<int> (1, 11, 24, 15));
        // The knob is 9 wide, so it spans 4 to 13 when off and 12 to 21 when on, inside a track
        // from 1 to 25.
        EXPECT_EQ (geometry.knob, juce::Rectangle<float> (on ? 12.0f : 4.0f, 14.0f, 9.0f, 9.0f));
    }

    WidgetTestSupport::Root root;
    LightDarkButtonLAF look (juce::Colour (0xffa983d8));
    juce::ToggleButton button ("DARK THEME");
    root.setSize (40, 36);
    root.addAndMakeVisible (button);
    button.setBounds (0, 0, 40, 36);
    button.setLookAndFeel (&look);

    // Paints the button straight into a fresh, transparent image with the hover and press flags
    // given by hand, so no mouse is needed.
    const auto knobCentre = [&] (bool on, bool over, bool down)
    {
        juce::Image image (juce::Image::ARGB, 40, 36, true);
        juce::Graphics g (image);
        button.setToggleState (on, juce::dontSendNotification);
        look.drawToggleButton (g, button, over, down);
        // The middle of the knob: 12 + 4.5 is 16 in whole pixels when on, 4 + 4.5 is 8 when off,
        // and 14 + 4.5 gives 18 downwards.
        return image.getPixelAt (on ? 16 : 8, 18);
    };
    EXPECT_EQ (knobCentre (true, false, false), juce::Colour (0xffa983d8));
    EXPECT_NE (knobCentre (false, false, false), juce::Colour (0xffa983d8));
    // The image starts transparent, so an undrawn knob would also differ from the accent. Full
    // opacity proves that something was painted there.
    EXPECT_EQ (knobCentre (false, false, false).getAlpha(), 0xff);
    EXPECT_EQ (knobCentre (true, true, true), knobCentre (true, false, false));
    EXPECT_EQ (knobCentre (false, true, true), knobCentre (false, false, false));
    // JUCE expects a component to let go of its look before the look is destroyed.
    button.setLookAndFeel (nullptr);
}

//==============================================================================
namespace
{
// The window with the product's preset folder in the test home, emptied around each test.
class PresetStoreNoiseModuleWindow : public PresetFolderFixture
{
protected:
    void empty() override
    {
        root.deleteRecursively();
        root.createDirectory();
    }

    void SetUp() override
    {
        // The base class comes first, since opening the window needs the processor it provides.
        PresetFolderFixture::SetUp();
        // A skip in the base class returns from that function alone, so it has to be checked here,
        // or a window would be opened for a test that is not going to run.
        if (IsSkipped())
            return;
        window = openWindow (processor());
        // Both dialogs are replaced, so no test waits for a user: message titles are collected in
        // told, and the question about replacing a file is always answered with yes.
        window->presetPanel.tellUser = [this] (const juce::String& title, const juce::String&) { told.add (title); };
        window->presetPanel.askToReplace = [] (const juce::String&, std::function<void()> replace) { replace(); };
    }

    void TearDown() override
    {
        // The window refers to the processor, and its callbacks to this fixture, so it has to go
        // before the base class clears up.
        window.reset();
        PresetFolderFixture::TearDown();
    }

    // Saves through the bar, as the save dialog's answer does.
    void save (const juce::String& name, bool simplePage, float level)
    {
        // Level and page are put into the processor before saving, because the preset takes both
        // from there. The window itself may still show the old page until its next tick.
        harness->set ("tab1_level", level);
        processor().distUIState = simplePage;
        window->presetPanel.saveToChosenFile (root.getChildFile (name + ".preset"));
    }

    // The text of the selected entry, and empty when none is selected: the "No Preset Selected"
    // hint is not part of it.
    juce::String shownName() const { return window->presetPanel.presetList.getText(); }

    std::unique_ptr<Window> window;
    juce::StringArray told;
};
} // namespace

TEST_F (PresetStoreNoiseModuleWindow, NextAndPreviousShowThePageEachPresetWasSavedWith)
{
    save ("A", true, 10.0f);
    save ("B", false, 20.0f);
    // B was saved last and is the current preset, so the tick settles the window on the advanced
    // page before the steps begin.
    window->timerCallback();
    ASSERT_EQ (window->presetPanel.presetList.getNumItems(), 2);

    click (window->presetPanel.nextButton); // B to A
    EXPECT_EQ (shownName(), "A");
    EXPECT_TRUE (window->simpleTab->isVisible()) << "at once, before any tick";
    // Two presets make a ring: previous from A, the first, wraps to B, the last.
    click (window->presetPanel.previousButton);
    EXPECT_EQ (shownName(), "B");
    EXPECT_TRUE (window->advancedTab->isVisible());
    EXPECT_FALSE (window->simpleAdvancedButton.getToggleState());
}

TEST_F (PresetStoreNoiseModuleWindow, APresetChosenFromTheListBringsItsPage)
{
    save ("Simple", true, 10.0f);
    save ("Advanced", false, 20.0f);
    // Loaded through the manager behind the window's back, so the window has to catch up on its
    // tick before the list is used.
    ASSERT_TRUE (processor().presetManager->loadPreset ("Simple"));
    window->timerCallback();
    ASSERT_TRUE (window->simpleTab->isVisible());

    // The entry is found by its text, so the test does not depend on the order of the list. The
    // synchronous notification runs the load before the call returns, which is why the name can be
    // checked right after the loop.
    auto& list = window->presetPanel.presetList;
    for (int i = 0; i < list.getNumItems(); ++i)
        if (list.getItemText (i) == "Advanced")
            list.setSelectedItemIndex (i, juce::sendNotificationSync);

    EXPECT_EQ (processor().presetManager->getCurrentPresetName(), "Advanced");
    // The page is read after a tick here, whereas the next and previous buttons show it at once.
    window->timerCallback();
    EXPECT_TRUE (window->advancedTab->isVisible());
    EXPECT_FALSE (window->simpleAdvancedButton.getToggleState());
    EXPECT_EQ (shownName(), "Advanced");
}

// Presets added and removed on disk since the list was filled: stepping loads from the folder
// as it is now, and the list then shows the preset that was loaded.
TEST_F (PresetStoreNoiseModuleWindow, StepsKeepListAndLoadedPresetInStepAfterTheFolderChanged)
{
    save ("A", true, 10.0f);
    save ("B", true, 20.0f);
    save ("C", true, 30.0f);
    ASSERT_TRUE (processor().presetManager->loadPreset ("A"));
    // The bar is told to read the folder again, as a load made through the manager does not pass
    // through it.
    window->presetPanel.loadPresetList();
    ASSERT_EQ (shownName(), "A");

    root.getChildFile ("B.preset").deleteFile();
    // The folder becomes A, AA, C while the list still shows A, B, C. Both have three entries, so
    // their number alone would not reveal a stale list. The copy still has C stored as its name
    // inside.
    root.getChildFile ("C.preset").copyFileTo (root.getChildFile ("AA.preset"));

    click (window->presetPanel.nextButton);
    const auto loaded = processor().presetManager->getCurrentPresetName();
    EXPECT_EQ (loaded, "AA");
    EXPECT_EQ (shownName(), loaded);
    EXPECT_EQ (window->presetPanel.presetList.getNumItems(), 3);

    // AA has to be current under its file name for this to reach C. Going by the name stored in
    // the copy, the step would start from C and wrap to A.
    click (window->presetPanel.nextButton);
    EXPECT_EQ (processor().presetManager->getCurrentPresetName(), "C");
    EXPECT_EQ (shownName(), "C");
}

// A listed preset that does not load changed nothing: the list shows the preset still current.
TEST_F (PresetStoreNoiseModuleWindow, AChoiceThatDoesNotLoadShowsTheCurrentPresetAgain)
{
    save ("A", true, 10.0f);
    save ("B", true, 20.0f);
    ASSERT_TRUE (processor().presetManager->loadPreset ("A"));
    window->timerCallback();
    ASSERT_EQ (shownName(), "A");
    // The file is spoiled after the list was filled, so B can still be chosen and fails just when
    // it is read.
    ASSERT_TRUE (root.getChildFile ("B.preset").replaceWithText ("not a preset"));

    auto& list = window->presetPanel.presetList;
    for (int i = 0; i < list.getNumItems(); ++i)
        if (list.getItemText (i) == "B")
            list.setSelectedItemIndex (i, juce::sendNotificationSync);
    // The tick must not bring back the failed choice either: after it the list still has to name
    // A.
    window->timerCallback();

    EXPECT_EQ (processor().presetManager->getCurrentPresetName(), "A");
    EXPECT_EQ (shownName(), "A");
    EXPECT_NEAR (processor().apvts.getRawParameterValue ("tab1_level")->load(), 10.0f, 1.0e-4f);
}

TEST_F (PresetStoreNoiseModuleWindow, AFailedSaveChangesNothingAndSaysSo)
{
    save ("Kept", true, 10.0f);
    ASSERT_EQ (shownName(), "Kept");
    // A folder that is not empty stands where the file would go, so writing the preset fails on
    // disk. The second name below fails for its backslash.
    root.getChildFile ("Blocked.preset/inside").create();
    harness->set ("tab1_level", 70.0f);

    for (const auto* name : { "Blocked", "Bad\\Name" })
    {
        SCOPED_TRACE (name);
        // Cleared for each name, so that exactly one message is expected from each failed save.
        told.clear();
        window->presetPanel.saveToChosenFile (root.getChildFile (juce::String (name) + ".preset"));
        EXPECT_EQ (told, juce::StringArray ("Preset Not Saved"));
        EXPECT_EQ (processor().presetManager->getCurrentPresetName(), "Kept");
        EXPECT_EQ (shownName(), "Kept");
    }
    EXPECT_EQ (processor().presetManager->getAllPresets(), juce::StringArray ("Kept"));
}

TEST_F (PresetStoreNoiseModuleWindow, AnEmptyFolderShowsNoPresetSelectedAndStepsLoadNothing)
{
    // Taken before the clicks, so both steps together must leave the parameters and the preset
    // name as they were.
    const auto before = processor().apvts.copyState();
    EXPECT_EQ (window->presetPanel.presetList.getNumItems(), 0);
    EXPECT_EQ (window->presetPanel.presetList.getTextWhenNothingSelected(), "No Preset Selected");
    click (window->presetPanel.nextButton);
    click (window->presetPanel.previousButton);
    EXPECT_TRUE (processor().apvts.copyState().isEquivalentTo (before));
    EXPECT_EQ (shownName(), "");
}

TEST (NoiseModuleWindow, KeepsItsFreshPictureThroughEveryChangeAndRests)
{
    expectModuleWindowKeepsItsFreshPictureAndRests();
}
