#include "gallery/Gallery.h"
#include "gui/editor/AdvancedSettingsTab.h"
#include "gui/editor/PresetPanel.h"
#include "gui/laf/UiScale.h"

namespace
{
// The preset bar on the window's top strip, as the window places it, showing a chosen preset.
// The demo puts a name into the menu itself: the gallery writes nothing into the preset folder.
class BarDemo : public juce::Component
{
public:
    BarDemo (const Gallery::Context& c, bool enabled, bool saveHovered)
        : panel (*c.processor.presetManager)
    {
        addAndMakeVisible (panel);
        // Emptying the list first leaves ID 1 free for the demo's item. The group is filled before
        // it is handed to addSubMenu(), and the item is then selected by ID although it sits in a
        // submenu. No notification goes out, so nothing tries to load a preset that exists in this
        // menu alone.
        panel.presetList.clear (juce::dontSendNotification);
        juce::PopupMenu group;
        group.addItem (1, "Dusty Cassette Loop");
        panel.presetList.getRootMenu()->addSubMenu ("Tape", group);
        panel.presetList.setSelectedId (1, juce::dontSendNotification);
        panel.setEnabled (enabled);
        // No real pointer is over the button, so its hover state is forced.
        if (saveHovered)
            panel.saveButton.setState (juce::Button::buttonOver);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff0e0f0f)); }

    void resized() override
    {
        const auto s = Ui::scaleOf (*this);
        // The casts cut off fractions: at scale 1.5 the width 367 gives 550.5 and becomes 550. At
        // scale 1 the entry's size is 10 + 367 + 10 = 387 by 10 + 27 + 10 = 47.
        panel.setBounds ((int) (10.0f * s), (int) (10.0f * s), (int) (367.0f * s), (int) (27.0f * s));
    }

private:
    PresetPanel panel;
};

// The settings pop-over over the lower right of the window, as the cog opens it.
class SettingsDemo : public juce::Component
{
public:
    SettingsDemo (const Gallery::Context& c, bool tooltipsOn) : panel (c.processor)
    {
        addAndMakeVisible (panel);
        // The buttons show the states without announcing a change, so building the demo does not
        // set off their listeners.
        panel.darkThemeButton.setToggleState (c.dark, juce::dontSendNotification);
        panel.showTooltipsButton.setToggleState (tooltipsOn, juce::dontSendNotification);
    }

    void paint (juce::Graphics& g) override
    {
        // The gradient ends at the component's actual height, so it spans the full backdrop at any
        // scale.
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff373e45), 0.0f, juce::Colour (0xff1d2024),
                                                           (float) getHeight()));
        g.fillRect (getLocalBounds());
    }

    void resized() override
    {
        const auto s = Ui::scaleOf (*this);
        panel.setBounds ((int) (10.0f * s), (int) (10.0f * s), (int) (171.0f * s), (int) (145.0f * s));
    }

private:
    AdvancedSettingsTab panel;
};
} // namespace

QUILLMOOR_GALLERY_ENTRY ("Preset Bar", "PresetPanel", 387, 47,
                         [] (const Gallery::Context& c) { return std::make_unique<BarDemo> (c, true, false); });
QUILLMOOR_GALLERY_ENTRY ("Preset Bar", "PresetPanel save under the pointer", 387, 47,
                         [] (const Gallery::Context& c) { return std::make_unique<BarDemo> (c, true, true); });
QUILLMOOR_GALLERY_ENTRY ("Preset Bar", "PresetPanel bypassed", 387, 47,
                         [] (const Gallery::Context& c) { return std::make_unique<BarDemo> (c, false, false); });
QUILLMOOR_GALLERY_ENTRY ("Preset Bar", "AdvancedSettingsTab", 191, 165,
                         [] (const Gallery::Context& c) { return std::make_unique<SettingsDemo> (c, false); });
QUILLMOOR_GALLERY_ENTRY ("Preset Bar", "AdvancedSettingsTab descriptions on", 191, 165,
                         [] (const Gallery::Context& c) { return std::make_unique<SettingsDemo> (c, true); });
