/*
 * Adds the settings pop-over to the gallery: three whole panels with their buttons in different
 * states, and one pair of sliders. Each entry's lambda builds a fresh component that owns its
 * looks and sets fixed toggle and slider values in its constructor. Nothing is bound to a
 * parameter, so those values alone decide what is shown. The controls hold raw pointers to the
 * looks, which the destructors clear.
 */
#include "gallery/Gallery.h"
#include "gallery/sections/ButtonStates.h"
#include "gui/laf/AdvancedSettingsPanelLAF.h"
#include "gui/laf/MenuLAF.h"

namespace
{
// The settings pop-over as the main window lays it out, with its toggles in given states.
class PanelDemo : public juce::Component
{
public:
    PanelDemo (bool darkOn, bool tooltipsOn, juce::Button::ButtonState tooltipsState, juce::Button::ButtonState closeState)
    {
        // The close button gets no look of its own: JUCE searches up the parents, so it draws with
        // this one.
        setLookAndFeel (&panelLook);
        darkTheme.setLookAndFeel (&panelLook);
        tooltips.setLookAndFeel (&panelLook);
        size.setLookAndFeel (&comboLook);
        // Ids start at 1 because a JUCE combo box keeps 0 for "nothing selected"; id 2 below is
        // therefore "Size: 100%".
        for (int i = 0; i < 3; ++i)
            size.addItem (juce::String ("Size: ") + juce::String (90 + 10 * i) + "%", i + 1);
        size.setSelectedId (2, juce::dontSendNotification);
        for (auto* c : std::initializer_list<juce::Component*> { &tooltips, &darkTheme, &close, &size })
            addAndMakeVisible (c);
        darkTheme.setToggleState (darkOn, juce::dontSendNotification);
        tooltips.setToggleState (tooltipsOn, juce::dontSendNotification);
        // Set after addAndMakeVisible, because a JUCE button works out its state from the mouse
        // again when its visibility changes.
        tooltips.setState (tooltipsState);
        close.setState (closeState);
    }

    ~PanelDemo() override
    {
        for (auto* c : std::initializer_list<juce::Component*> { &tooltips, &darkTheme, &close, &size })
            c->setLookAndFeel (nullptr);
        // The Component base outlives the members, so the panel must let go of panelLook before
        // that look is destroyed.
        setLookAndFeel (nullptr);
    }

    void resized() override
    {
        const auto s = Ui::scaleOf (*this);
        const auto place = [s] (juce::Component& c, int x, int y, int w, int h)
        { c.setBounds ((int) ((float) x * s), (int) ((float) y * s), (int) ((float) w * s), (int) ((float) h * s)); };
        // Design units times the scale, cut to whole pixels: at 1.5, x = 41 gives 61.5 and lands
        // on 61.
        place (darkTheme, 41, 17, 100, 25);
        place (tooltips, 41, 35, 130, 45);
        place (size, 41, 95, 100, 25);
        // Not scaled: a 30-pixel square in the top right corner, at x = 160 in a panel 190 wide,
        // shrinking if the panel is smaller.
        close.setBounds (getWidth() - juce::jmin (getWidth(), 30), 0, juce::jmin (getWidth(), 30), juce::jmin (getHeight(), 30));
    }

    void paint (juce::Graphics& g) override
    {
        g.setColour (juce::Colour (0xe61a1d21));
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 13.0f);
    }

private:
    AdvancedSettingsPanelLAF panelLook;
    GeneralComboBoxLAF comboLook;
    juce::ToggleButton tooltips { "SHOW TOOLTIPS" }, darkTheme { "DARK THEME" };
    juce::TextButton close { "X" };
    juce::ComboBox size;
};

// The look's plain slider: the name below the track at rest, and disabled.
class SliderDemo : public juce::Component
{
public:
    SliderDemo()
    {
        for (auto* sl : { &enabled, &disabled })
        {
            sl->setName ("FADE TIME");
            sl->setSliderStyle (juce::Slider::LinearHorizontal);
            sl->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
            // The range must come before the value: a new JUCE slider runs from 0 to 10 and would
            // clip 250 to 10.
            sl->setRange (0.0, 1000.0);
            sl->setValue (250.0, juce::dontSendNotification);
            sl->setLookAndFeel (&look);
            addAndMakeVisible (*sl);
        }
        disabled.setEnabled (false);
    }

    ~SliderDemo() override
    {
        enabled.setLookAndFeel (nullptr);
        disabled.setLookAndFeel (nullptr);
    }

    void resized() override
    {
        // Across, 8 + 130 + 14 + 130 + 8 fills the 290 given in the gallery entry.
        GalleryStates::place (enabled, { 8, 8, 130, 36 });
        GalleryStates::place (disabled, { 152, 8, 130, 36 });
    }

    void paint (juce::Graphics& g) override
    {
        g.setColour (juce::Colour (0xe61a1d21));
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 13.0f);
    }

private:
    AdvancedSettingsPanelLAF look;
    juce::Slider enabled, disabled;
};
} // namespace

QUILLMOOR_GALLERY_ENTRY ("Settings panel", "AdvancedSettingsPanelLAF (dark theme on)", 190, 130, [] (const Gallery::Context&) {
    return std::make_unique<PanelDemo> (true, false, juce::Button::buttonNormal, juce::Button::buttonNormal);
});

QUILLMOOR_GALLERY_ENTRY ("Settings panel", "(tooltips on, close hovered)", 190, 130, [] (const Gallery::Context&) {
    return std::make_unique<PanelDemo> (false, true, juce::Button::buttonNormal, juce::Button::buttonOver);
});

QUILLMOOR_GALLERY_ENTRY ("Settings panel", "(both off, tooltips hovered, close pressed)", 190, 130, [] (const Gallery::Context&) {
    return std::make_unique<PanelDemo> (false, false, juce::Button::buttonOver, juce::Button::buttonDown);
});

QUILLMOOR_GALLERY_ENTRY ("Settings panel", "AdvancedSettingsPanelLAF slider (rest, disabled)", 290, 52,
                         [] (const Gallery::Context&) { return std::make_unique<SliderDemo>(); });
