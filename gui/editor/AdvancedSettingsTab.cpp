/*
 * Builds a small panel of two toggles, a size list and a close button, and keeps the size choice
 * in the processor as a float item id. The constructor fills the list from the percent table and
 * selects the stored id. Picks then flow back to the processor through each menu item's action and
 * the combo box listener, while showAppliedSize changes only what the box displays.
 */
#include "gui/editor/AdvancedSettingsTab.h"

#include "gui/laf/UiScale.h"

namespace
{
// Indexed by item id minus one, since a ComboBox reserves id 0 for no selection: id 3 reads entry
// 2, 100 %.
constexpr int sizePercent[AdvancedSettingsTab::numSizes] { 80, 90, 100, 110, 120, 150, 200 };
}

juce::String AdvancedSettingsTab::sizeText (int sizeId)
{
    return juce::isPositiveAndBelow (sizeId - 1, numSizes) ? "Size: " + juce::String (sizePercent[sizeId - 1]) + "%"
                                                            : juce::String();
}

AdvancedSettingsTab::AdvancedSettingsTab (ZUVBasePluginAudioProcessor& p) : processor (p)
{
    for (auto* c : std::initializer_list<juce::Component*> { &showTooltipsButton, &darkThemeButton, &closeButton,
                                                             &sizeComboBox })
        addAndMakeVisible (c);

    closeButton.onClick = [this] { setVisible (false); };

    setLookAndFeel (&panelLAF);
    darkThemeButton.setLookAndFeel (&panelLAF);
    showTooltipsButton.setLookAndFeel (&panelLAF);
    sizeComboBox.setLookAndFeel (&comboBoxLAF);

    showTooltipsButton.addListener (this);

    // A size picked from the list is stored even when the box already names it: on a screen too
    // small for the stored choice the box names a smaller size, and picking that one makes it the
    // choice (the box itself reports only a change).
    for (int id = 1; id <= numSizes; ++id)
        sizeComboBox.getRootMenu()->addItem (juce::PopupMenu::Item (sizeText (id)).setID (id).setAction (
            [panel = juce::Component::SafePointer<AdvancedSettingsTab> (this), id]
            {
                // The menu can outlive the panel, so the action holds a SafePointer and does
                // nothing once the panel is gone.
                if (panel != nullptr)
                    panel->processor.editorSize.store ((float) id);
            }));
    // A stored size outside the table selects nothing; the window then opens at 100 %.
    sizeComboBox.setSelectedId ((int) processor.editorSize.load(), juce::dontSendNotification);
    sizeComboBox.addListener (this);
}

AdvancedSettingsTab::~AdvancedSettingsTab()
{
    sizeComboBox.removeListener (this);
    showTooltipsButton.removeListener (this);
    // The look-and-feel members are declared after the controls and so destroyed before them; each
    // control must let go of its pointer first.
    for (auto* c : std::initializer_list<juce::Component*> { &darkThemeButton, &showTooltipsButton, &closeButton,
                                                             &sizeComboBox, this })
        c->setLookAndFeel (nullptr);
}

void AdvancedSettingsTab::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xe61a1d21));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 13.0f);
}

void AdvancedSettingsTab::resized()
{
    // Positions are unscaled design units, truncated to whole pixels: at scale 1.5, x = 41 lands
    // on 61.
    const auto s = Ui::scaleOf (*this);
    const auto place = [s] (juce::Component& c, int x, int y, int w, int h)
    { c.setBounds ((int) ((float) x * s), (int) ((float) y * s), (int) ((float) w * s), (int) ((float) h * s)); };
    place (darkThemeButton, 41, 17, 100, 25);
    place (showTooltipsButton, 41, 35, 130, 45);
    place (sizeComboBox, 41, 95, 100, 25);

    const auto side = juce::jmin (getWidth(), 30);
    closeButton.setBounds (getWidth() - side, 0, side, juce::jmin (getHeight(), 30));
}

void AdvancedSettingsTab::showAppliedSize (int shownId, const std::function<bool (int)>& fits)
{
    // The shown size stays enabled even if fits rejects it.
    for (int id = 1; id <= numSizes; ++id)
        sizeComboBox.setItemEnabled (id, id == shownId || fits (id));
    // Silent, so that a size reduced for the display doesn't overwrite the stored choice through
    // comboBoxChanged.
    sizeComboBox.setSelectedId (shownId, juce::dontSendNotification);
}

void AdvancedSettingsTab::buttonClicked (juce::Button*) {}

void AdvancedSettingsTab::comboBoxChanged (juce::ComboBox* box)
{
    if (box == &sizeComboBox && sizeComboBox.getSelectedId() != 0)
        processor.editorSize.store ((float) sizeComboBox.getSelectedId());
}
