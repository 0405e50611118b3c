#pragma once

#include "gui/laf/ButtonLAF.h"
#include "gui/laf/PresetManagerComboBoxLAF.h"
#include "presets/PresetManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The preset bar at the top of the main window and of every module window: the menu of every
// preset (by category in the main plug-in, one flat list in a module product, which shows "No
// Preset Selected" while none is loaded), previous and next, save under a chosen name, and undo
// and redo (whose actions the window sets). Message thread only.
class PresetPanel : public juce::Component,
                    public juce::Button::Listener,
                    public juce::ComboBox::Listener
{
public:
    explicit PresetPanel (Service::PresetManager&);
    ~PresetPanel() override;

    // Rebuilds the menu from the folder and selects the current preset's own entry.
    void loadPresetList();

    void resized() override;
    void enablementChanged() override;

    struct PresetMenuItem
    {
        juce::String displayName; // what the menu shows
        juce::String fullName;    // what loadPreset takes: "Category/name" or a user preset's name
    };

    static constexpr int firstItemId = 100;
    static constexpr int maxNameLength = 128;
    static const juce::String userPresetsMenuName;

    // The preset behind a menu ID, or empty for an ID the current menu does not hold.
    juce::String presetNameForId (int itemId) const;

    // The preset name a chosen file stands for: its name without a trailing ".preset", or empty
    // when that cannot name a preset (empty, too long, separators or control characters).
    static juce::String presetNameFromChosenFile (const juce::File& chosen);

    // How the save dialog opens. The framework's own browser, used where the desktop offers no
    // dialog tool, lists only folders in save mode unless files may be selected as well; the
    // presets a user may overwrite must show.
    static constexpr int saveDialogFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles;

    // What happens with the file the save dialog returned (none when it was cancelled).
    void saveToChosenFile (const juce::File& chosen);

    // The questions and messages of saving. They run on a display by default; tests replace
    // them. `askToReplace` calls `replace` only when the user agrees.
    std::function<void (const juce::String& presetName, std::function<void()> replace)> askToReplace;
    std::function<void (const juce::String& title, const juce::String& message)> tellUser;

    juce::TextButton saveButton, previousButton, nextButton, undoButton { "Undo" }, redoButton { "Redo" };
    juce::ComboBox presetList;

    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;

private:
    void openSaveDialog();
    void writePreset (const juce::String& presetName);

    PresetManagerComboBoxLAF comboLook;
    PreviousNextButtonLAF previousNextLook;
    FigmaUndoButtonLAF undoLook;
    FigmaRedoButtonLAF redoLook;
    FigmaSaveButtonLAF saveLook;
    AlertWindowLAF dialogLook;

    bool refreshing = false;
    Service::PresetManager& presetManager;
    juce::Array<PresetMenuItem> menuItems; // index + firstItemId is the item's menu ID
    std::unique_ptr<juce::FileChooser> fileChooser;
    std::unique_ptr<juce::AlertWindow> dialog;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetPanel)
};
