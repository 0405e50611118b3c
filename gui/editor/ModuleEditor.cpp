/*
 * Lays out and draws a plug-in window around one or two effect pages and keeps it in step with the
 * processor. The processor's theme flag, page flag and preset name lead: buttonClicked() writes a
 * flag, then applyTheme() and applyPage() read it back and update the controls. The timer compares
 * the same values with what is shown, so a change made elsewhere takes the same path. Positions
 * come from layoutFor() in design units, and toPixels() scales them.
 */
#include "gui/editor/ModuleEditor.h"

#include "gui/laf/UiScale.h"

#include <cmath>

namespace
{
const juce::Colour windowBackground { 0xff16181e };
const juce::Colour switchLabelLight { 0xff373e45 }, switchLabelDark { 0xff8897a6 };
constexpr int lightShadowTop = 39;

// The window's parts in design units for a window of w x h design units.
struct Layout
{
    juce::Rectangle<float> presetBar, pages, pageSwitch, themeSwitch, logo;
};

Layout layoutFor (double w, double h)
{
    // The strips are limited to the height there is, so the middle never goes negative: 545 high
    // gives 40, 36 and 469, while 60 high gives 40, 20 and 0.
    const auto top = std::min (40.0, h);
    const auto bottom = std::min (36.0, h - top);
    const auto middle = std::max (0.0, h - top - bottom);
    // At 400 wide the logo strip is 60 and the theme switch 40; the inset of 6 leaves the logo 54.
    const auto logoWidth = std::min (w, std::trunc (0.15 * w));
    const auto switchWidth = std::min (w - logoWidth, std::trunc (0.1 * w));
    const auto logoInset = 0.015 * w;

    Layout l;
    l.presetBar = { 16.0f, 7.0f, 367.0f, 27.0f };
    l.pages = { 120.0f, (float) top, (float) std::max (0.0, w - 240.0), (float) middle };
    // The switch lies on the page, so its place is counted from the page's corner: 120 + 51 = 171
    // across and 40 + 432 = 472 down.
    l.pageSwitch = { l.pages.getX() + 51.0f, l.pages.getY() + 432.0f, 83.0f, 41.0f };
    l.themeSwitch = { (float) (w - switchWidth), (float) (h - bottom), (float) switchWidth, (float) bottom };
    l.logo = { (float) logoInset, (float) (h - bottom), (float) std::max (0.0, logoWidth - logoInset), (float) bottom };
    return l;
}

juce::Rectangle<int> toPixels (juce::Rectangle<float> r, float s)
{
    // Position and size are each cut to whole pixels on their own: at scale 1.5 a left of 171
    // becomes 256 and a width of 83 becomes 124.
    return { (int) (r.getX() * s), (int) (r.getY() * s), (int) (r.getWidth() * s), (int) (r.getHeight() * s) };
}
} // namespace

AudioPluginAudioProcessorEditor::AudioPluginAudioProcessorEditor (ZUVBasePluginAudioProcessor& p)
    : AudioPluginAudioProcessorEditor (p, ProductModule::describeWindow (p))
{
}

// artwork is the first member declared, so it is ready when the initialisers fetch the shadow
// images from it. The description is taken by value and its pages are moved out, which makes the
// window their owner.
AudioPluginAudioProcessorEditor::AudioPluginAudioProcessorEditor (ZUVBasePluginAudioProcessor& p,
                                                                  ModuleWindow::Description description)
    : juce::AudioProcessorEditor (p),
      lightDarkLAF (description.accent),
      processorRef (p),
      presetPanel (*p.presetManager),
      tabShadowLight (artwork->getImage ("tabshadow2x_png")),
      tabShadowDark (artwork->getImage ("tab_shadow_dark_png")),
      darkShadowTop (description.darkShadowTop),
      simpleTab (std::move (description.simplePage)),
      advancedTab (std::move (description.advancedPage))
{
    // The simple page is used without a test from here on; only the advanced one may be null.
    jassert (simpleTab != nullptr);
    setResizable (false, false);
    Ui::setWindowScale (*this, 1.0f);

    backdrop.draw = [this] (juce::Graphics& g) { paintBackdrop (g); };
    // It covers the whole window: kept without alpha, it is copied under a repaint, not blended.
    backdrop.setOpaque (true);
    addAndMakeVisible (backdrop);

    logo = artwork->getDrawable ("zuvLogoSVG_svg");
    startTimer();
    if (logo != nullptr)
    {
        logo->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*logo);
    }

    simpleAdvancedButton.setLookAndFeel (&simpleAdvancedLAF);
    darkModeButton.addListener (this);
    darkModeButton.setLookAndFeel (&lightDarkLAF);
    darkModeButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    darkModeButton.setHelpText ("Switches the window between the light and the dark theme.");

    // Added hidden, since applyPage() below decides which page shows.
    addChildComponent (*simpleTab);
    if (advancedTab != nullptr)
    {
        addChildComponent (*advancedTab);
        addAndMakeVisible (simpleAdvancedButton);
        simpleAdvancedButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
        simpleAdvancedButton.setHelpText ("Switches between the simple and the advanced page.");
    }
    addAndMakeVisible (presetPanel);
    addAndMakeVisible (darkModeButton);

    // A button calls its listeners last-added first and its click action after all of them;
    // so the window takes the click action of the bar's arrows, and the page a stepped-to
    // preset asks for shows once the bar has loaded it.
    if (advancedTab != nullptr)
    {
        simpleAdvancedButton.addListener (this);
        for (auto* arrow : { &presetPanel.nextButton, &presetPanel.previousButton })
            arrow->onClick = [this] { applyPage(); };
    }

    presetPanel.undoButton.onClick = [this] { processorRef.undoManager.undo(); };
    presetPanel.redoButton.onClick = [this] { processorRef.undoManager.redo(); };

    applyPage();
    applyTheme();
    // Remembered now, so the first tick does not take the name already loaded for a change.
    shownPresetName = processorRef.presetManager->getCurrentPresetName();

    // Comes last because it leads to resized(), which places the children made above.
    setSize (ModuleWindow::designWidth, ModuleWindow::designHeight);
}

AudioPluginAudioProcessorEditor::~AudioPluginAudioProcessorEditor()
{
    stopTimer();
    // simpleAdvancedLAF is declared after its button and so destroyed first; the button must not
    // keep pointing to it.
    simpleAdvancedButton.setLookAndFeel (nullptr);
    darkModeButton.setLookAndFeel (nullptr);
    darkModeButton.removeListener (this);
    // In a single-page window this listener was never added, and JUCE ignores the removal then.
    simpleAdvancedButton.removeListener (this);
}

void AudioPluginAudioProcessorEditor::setWindowScale (float s)
{
    Ui::setWindowScale (*this, s);
    // Read back so that the window's size uses the same value its children read; a scale of 2
    // gives 800 x 1090.
    const auto scale = Ui::scaleOf (*this);
    setSize (juce::roundToInt ((float) ModuleWindow::designWidth * scale),
             juce::roundToInt ((float) ModuleWindow::designHeight * scale));
    // The children read the scale when they lay themselves out, also where their size stays.
    resized();
    for (auto* child : getChildren())
        child->resized();
    backdrop.repaint();
    repaint();
}

juce::Rectangle<int> AudioPluginAudioProcessorEditor::designBox (Place place) noexcept
{
    const auto l = layoutFor (ModuleWindow::designWidth, ModuleWindow::designHeight);
    switch (place)
    {
        case Place::presetBar: return toPixels (l.presetBar, 1.0f);
        case Place::pages: return toPixels (l.pages, 1.0f);
        case Place::pageSwitch: return toPixels (l.pageSwitch, 1.0f);
        case Place::themeSwitch: return toPixels (l.themeSwitch, 1.0f);
        case Place::logo: return toPixels (l.logo, 1.0f);
    }
    return {};
}

EffectPage& AudioPluginAudioProcessorEditor::visiblePage() const noexcept
{
    return advancedTab != nullptr && advancedTab->isVisible() ? *advancedTab : *simpleTab;
}

//==============================================================================
// Everything is drawn by the children, the backdrop first.
void AudioPluginAudioProcessorEditor::paint (juce::Graphics&) {}

// Runs after the children have painted, so refresh learns here that the window was drawn.
void AudioPluginAudioProcessorEditor::paintOverChildren (juce::Graphics&) { refresh.windowPainted(); }

void AudioPluginAudioProcessorEditor::paintBackdrop (juce::Graphics& g)
{
    const auto s = Ui::scaleOf (*this);
    const auto w = (float) getWidth() / s, h = (float) getHeight() / s;

    // The backdrop is declared opaque, so its whole area has to be filled before anything else.
    g.fillAll (windowBackground);

    // The 76 units taken off the height are layoutFor()'s strips of 40 and 36, so the panel ends
    // where the bottom strip begins; change them together.
    const juce::Rectangle<float> panel { 3.0f * s, 40.0f * s, std::max (0.0f, w - 6.0f) * s,
                                         std::max (0.0f, h - 76.0f) * s };
    const auto centreX = (float) (int) (3.0f * s + panel.getWidth() / 2.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (isDarkMode ? 0xff454a52 : 0xffcfd4da), centreX, panel.getY(),
                                             juce::Colour (isDarkMode ? 0xff1d2126 : 0xff8897a6), centreX,
                                             panel.getBottom(), false));
    g.fillRoundedRectangle (panel, 17.5f * s);

    // The shadow reaches below the window's bottom edge and is cut there.
    const auto& shadow = isDarkMode ? tabShadowDark : tabShadowLight;
    const auto shadowTop = (float) (isDarkMode ? darkShadowTop : lightShadowTop);
    // At design size the shadow is 216 wide from 92, which is 28 units past the pages on either
    // side. Starting at 39 and 573 high, it would end at 612 in a window 545 high.
    if (shadow.isValid())
        g.drawImage (shadow, { 92.0f * s, shadowTop * s, std::max (0.0f, w - 184.0f) * s, (h + 28.0f) * s },
                     juce::RectanglePlacement::stretchToFit);
}

void AudioPluginAudioProcessorEditor::resized()
{
    const auto s = Ui::scaleOf (*this);
    // Dividing by the scale brings the window back to design units, so the layout keeps its
    // proportions at other scales.
    const auto l = layoutFor ((double) getWidth() / s, (double) getHeight() / s);

    backdrop.setBounds (getLocalBounds());
    darkModeButton.setBounds (toPixels (l.themeSwitch, s));
    presetPanel.setBounds (toPixels (l.presetBar, s));
    if (logo != nullptr)
    {
        const auto area = l.logo * s;
        // An empty box, as in a window with no width, leaves the logo's transform as it was.
        if (! area.isEmpty())
            logo->setTransformToFit (area, juce::RectanglePlacement (juce::RectanglePlacement::xLeft));
    }

    const auto pages = toPixels (l.pages, s);
    // A hidden page gets its bounds too, so applyPage() only has to change visibility.
    simpleTab->setBounds (pages);
    if (advancedTab != nullptr)
    {
        advancedTab->setBounds (pages);
        simpleAdvancedButton.setBounds (toPixels (l.pageSwitch, s));
    }
}

//==============================================================================
void AudioPluginAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    if (button == &darkModeButton)
    {
        // JUCE has already flipped the toggle when listeners run, so this is the new choice; true
        // means dark, whatever the flag's name says.
        processorRef.isShowingLightMode.exchange (darkModeButton.getToggleState());
        applyTheme();
    }
    else if (button == &simpleAdvancedButton)
    {
        processorRef.distUIState.exchange (simpleAdvancedButton.getToggleState());
    }
    applyPage();
}

// Every part repaints itself when what it shows changes, so the tick only follows the processor.
void AudioPluginAudioProcessorEditor::timerCallback()
{
    followProcessor();
}

void AudioPluginAudioProcessorEditor::applyTheme()
{
    isDarkMode = processorRef.isShowingLightMode.load();
    // No notification, or buttonClicked() would run again from here.
    darkModeButton.setToggleState (isDarkMode, juce::dontSendNotification);
    simpleTab->setDarkUI (isDarkMode);
    if (advancedTab != nullptr)
        advancedTab->setDarkUI (isDarkMode);
    simpleAdvancedLAF.textColour = isDarkMode ? switchLabelDark : switchLabelLight;
    simpleAdvancedLAF.darkUI = isDarkMode;
    backdrop.repaint();
    repaint();
}

void AudioPluginAudioProcessorEditor::applyPage()
{
    if (advancedTab == nullptr)
    {
        simpleTab->setVisible (true);
        return;
    }

    // Read once, so both pages and the switch agree even if the flag is written meanwhile; true
    // asks for the simple page.
    const auto simple = processorRef.distUIState.load();
    simpleTab->setVisible (simple);
    advancedTab->setVisible (! simple);
    simpleAdvancedButton.setToggleState (simple, juce::dontSendNotification);
}

// A host restoring a project, a preset chosen from the list or undo can change the processor's
// settings while the window is open; the window shows them within one tick.
void AudioPluginAudioProcessorEditor::followProcessor()
{
    if (processorRef.isShowingLightMode.load() != isDarkMode)
        applyTheme();
    if (advancedTab != nullptr && simpleTab->isVisible() != processorRef.distUIState.load())
        applyPage();

    if (const auto name = processorRef.presetManager->getCurrentPresetName(); name != shownPresetName)
    {
        // Storing the name makes the list reload once per change, not on each tick.
        shownPresetName = name;
        presetPanel.loadPresetList();
    }
}
