#pragma once

#include "core/PluginProcessor.h"
#include "gui/laf/AdvancedSettingsPanelLAF.h"
#include "gui/laf/MenuLAF.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The main window's small settings pop-over: descriptions on hover, the dark theme and the
// window size. It stores only the size choice itself; the window reads the two toggles and
// applies the size on its timer.
class AdvancedSettingsTab : public juce::Component,
                            public juce::Button::Listener,
                            public juce::ComboBox::Listener
{
public:
    explicit AdvancedSettingsTab (ZUVBasePluginAudioProcessor&);
    ~AdvancedSettingsTab() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;

    // The size choices: item id (what the processor stores) and text.
    static constexpr int numSizes = 7;
    static juce::String sizeText (int sizeId);

    // The window applied a size: the box names the size the window has (which the display may
    // have made smaller than the stored choice), and the sizes that do not fit the window's
    // display are shown but cannot be chosen.
    void showAppliedSize (int shownId, const std::function<bool (int sizeId)>& fits);

    juce::ToggleButton showTooltipsButton { "SHOW TOOLTIPS" };
    juce::ToggleButton darkThemeButton { "DARK THEME" };
    juce::TextButton closeButton { "X" };
    juce::ComboBox sizeComboBox;

private:
    ZUVBasePluginAudioProcessor& processor;
    AdvancedSettingsPanelLAF panelLAF;
    GeneralComboBoxLAF comboBoxLAF;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AdvancedSettingsTab)
};
