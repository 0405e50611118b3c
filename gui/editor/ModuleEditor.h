#pragma once

// The window every module product shows: the preset bar along the top, the product's page (or
// its simple and advanced pages, with a switch between them) on a rounded panel, the maker's
// logo and the light/dark switch along the bottom. A product describes what goes into it in
// its products/<name>/ProductWindow.cpp (see ProductModule::describeWindow below).

#include "core/PluginProcessor.h"
#include "gui/editor/PresetPanel.h"
#include "gui/laf/ArtworkCache.h"
#include "gui/laf/ButtonLAF.h"
#include "gui/laf/LightDarkButtonLAF.h"
#include "gui/tabs/EffectPage.h"
#include "gui/widgets/CachedLayer.h"
#include "gui/widgets/SharedTick.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace ModuleWindow
{
// What a product puts into the window.
struct Description
{
    // The light/dark switch's knob while the dark theme shows.
    juce::Colour accent;
    // The page shown when there is no advanced page, else the simple one.
    std::unique_ptr<EffectPage> simplePage;
    // Null for a product with a single page: the window then has no simple/advanced switch and
    // never changes the processor's page flag.
    std::unique_ptr<EffectPage> advancedPage;
    // Where the dark theme's panel shadow starts, in design units from the window's top (the
    // light theme's starts at 39).
    int darkShadowTop = 39;
};

// One of the product's pages, built for the processor (a page's theme argument is not read:
// the window sets the theme once both pages exist).
template <typename Page>
std::unique_ptr<EffectPage> page (ZUVBasePluginAudioProcessor& processor)
{
    return std::make_unique<Page> (processor, true);
}

inline constexpr int designWidth = 400;
inline constexpr int designHeight = 545;
} // namespace ModuleWindow

// The hook each module product with a window defines, in products/<name>/ProductWindow.cpp.
namespace ProductModule
{
ModuleWindow::Description describeWindow (ZUVBasePluginAudioProcessor&);
}

class AudioPluginAudioProcessorEditor : public juce::AudioProcessorEditor,
                                        public juce::Button::Listener,
                                        public SharedTick
{
    ArtworkHolder artwork;

public:
    explicit AudioPluginAudioProcessorEditor (ZUVBasePluginAudioProcessor&);
    AudioPluginAudioProcessorEditor (ZUVBasePluginAudioProcessor&, ModuleWindow::Description);
    ~AudioPluginAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void timerCallback() override;

    // Draws the whole window at `s` times its design size (1 in the products; tests and the
    // pictures of the window use 2).
    void setWindowScale (float s);

    bool hasPageSwitch() const noexcept { return advancedTab != nullptr; }
    // The page on view.
    EffectPage& visiblePage() const noexcept;
    bool showsDarkTheme() const noexcept { return isDarkMode; }

    // Where each part sits in design units at the design size, as resized() places it.
    enum class Place
    {
        presetBar, pages, pageSwitch, themeSwitch, logo
    };
    static juce::Rectangle<int> designBox (Place) noexcept;

private:
    // Takes the processor's flags: the theme, the page, and the preset name the bar shows.
    void applyTheme();
    void applyPage();
    void followProcessor();

    // The window's own picture: the panel and its shadow.
    void paintBackdrop (juce::Graphics&);

    bool isDarkMode = false;

public:
    // Whether the window is on screen; while it is not, its ticks rest.
    SharedTick::FromRefresh refresh { *this };

private:
    LightDarkButtonLAF lightDarkLAF;
    CachedLayer backdrop;

public:
    juce::ToggleButton darkModeButton { "DARK THEME" };
    ZUVBasePluginAudioProcessor& processorRef;
    PresetPanel presetPanel;

private:
    juce::Image tabShadowLight, tabShadowDark;
    int darkShadowTop = 39;

public:
    std::unique_ptr<EffectPage> simpleTab, advancedTab;
    juce::ToggleButton simpleAdvancedButton;

private:
    FigmaSimpleAdvancedButtonLAF simpleAdvancedLAF;
    std::unique_ptr<juce::Drawable> logo;
    juce::String shownPresetName;
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioPluginAudioProcessorEditor)
};
