#include "gui/editor/PresetPanel.h"

#include "gui/laf/UiScale.h"
#include "gui/widgets/ConfirmResetDialog.h"

const juce::String PresetPanel::userPresetsMenuName { "User Presets" };

namespace
{
// A name as the bar's questions quote it. They break only where their text does, so a name of
// a hundred characters would make a question wider than the screen: a long one is cut short.
juce::String quoted (const juce::String& name)
{
    constexpr int longest = 32;
    return "\"" + (name.length() > longest ? name.substring (0, longest) + juce::String::fromUTF8 ("\xe2\x80\xa6") : name) + "\"";
}
} // namespace

PresetPanel::PresetPanel (Service::PresetManager& manager) : presetManager (manager)
{
    addAndMakeVisible (presetList);

    for (auto [button, text] : { std::pair { &saveButton, "Save" }, std::pair { &previousButton, "<" },
                                 std::pair { &nextButton, ">" } })
    {
        button->setButtonText (text);
        button->setMouseCursor (juce::MouseCursor::PointingHandCursor);
        addAndMakeVisible (*button);
        button->addListener (this);
    }
    addAndMakeVisible (undoButton);
    addAndMakeVisible (redoButton);
    presetList.addListener (this);
#if QUILLMOOR_MODULE_PRODUCT
    presetList.setTextWhenNothingSelected ("No Preset Selected");
    presetList.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    presetList.setJustificationType (juce::Justification::centred);
#endif

    presetList.setLookAndFeel (&comboLook);
    previousButton.setLookAndFeel (&previousNextLook);
    nextButton.setLookAndFeel (&previousNextLook);
    undoButton.setLookAndFeel (&undoLook);
    redoButton.setLookAndFeel (&redoLook);
    saveButton.setLookAndFeel (&saveLook);

    // The bar's own questions are drawn like every other question the window asks: at the
    // window's scale, broken only where their text breaks.
    askToReplace = [this] (const juce::String& presetName, std::function<void()> replace)
    {
        auto window = std::make_unique<ConfirmReset::QuestionWindow> (
            "Replace Preset", "A preset named " + quoted (presetName) + " already exists.\nDo you want to replace it?",
            Ui::scaleOf (*this));
        window->addButton ("Replace", 1);
        window->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
        ConfirmReset::ask (*this, dialog, std::move (window), &dialogLook, std::move (replace));
    };
    tellUser = [this] (const juce::String& title, const juce::String& message)
    {
        auto window = std::make_unique<ConfirmReset::QuestionWindow> (title, message, Ui::scaleOf (*this),
                                                                      juce::MessageBoxIconType::WarningIcon);
        window->addButton ("OK", 0, juce::KeyPress (juce::KeyPress::returnKey));
        ConfirmReset::ask (*this, dialog, std::move (window), &dialogLook, {});
    };

    // loadPresetList selects the current preset by its full name, so a user preset never shows
    // as a category preset that happens to carry the same file name.
    loadPresetList();
}

PresetPanel::~PresetPanel()
{
    for (auto* button : { &saveButton, &previousButton, &nextButton })
        button->removeListener (this);
    presetList.removeListener (this);

    presetList.setLookAndFeel (nullptr);
    for (auto* button : { &saveButton, &previousButton, &nextButton, &undoButton, &redoButton })
        button->setLookAndFeel (nullptr);

    // An open dialog goes with the bar; their callbacks find the bar gone and do nothing.
    dialog.reset();
    fileChooser.reset();
}

void PresetPanel::resized()
{
    const auto s = Ui::scaleOf (*this);
    const auto area = [s] (int x, int y, int w, int h)
    {
        return juce::Rectangle<int> ((int) ((float) x * s), (int) ((float) y * s), (int) ((float) w * s),
                                     (int) ((float) h * s));
    };

    const auto undoRedo = area (2, 0, 57, 25);
    const auto half = undoRedo.getWidth() / 2;
    undoButton.setBounds (undoRedo.getX(), undoRedo.getY(), juce::jmax (0, half - 3), undoRedo.getHeight());
    redoButton.setBounds (undoRedo.getX() + half + 3, undoRedo.getY(), juce::jmax (0, undoRedo.getWidth() - half - 3),
                          undoRedo.getHeight());

    saveButton.setBounds (area (342, 0, 25, 25));

    const auto arrows = area (278, 0, 51, 25);
    const auto arrowHalf = arrows.getWidth() / 2;
    previousButton.setBounds (arrows.withWidth (arrowHalf));
    nextButton.setBounds (arrows.withTrimmedLeft (arrowHalf));

    presetList.setBounds (area (70, 0, 262, 27));
}

void PresetPanel::enablementChanged()
{
    // The icon and arrow looks draw the same whatever the state; a bypassed bar must read as
    // out of reach like the menu beside them.
    const auto alpha = isEnabled() ? 1.0f : 0.4f;
    for (auto* button : { &saveButton, &previousButton, &nextButton, &undoButton, &redoButton })
        button->setAlpha (alpha);
}

void PresetPanel::loadPresetList()
{
    presetList.clear (juce::dontSendNotification);
    menuItems.clearQuick();

    const auto current = presetManager.getCurrentPresetName();
    const auto& folder = presetManager.getFolder();
    auto* root = presetList.getRootMenu();
    int currentId = 0;

#if QUILLMOOR_MODULE_PRODUCT
    // A module product's folder is flat: one list, no groups.
    for (const auto& name : folder.listPresets())
    {
        const auto id = firstItemId + menuItems.size();
        menuItems.add ({ name, name });
        root->addItem (id, name);
        if (name == current)
            currentId = id;
    }
#else
    const auto addGroup = [&] (const juce::String& category, const juce::String& menuName)
    {
        juce::PopupMenu group;
        for (const auto& name : folder.listFolder (category))
        {
            const auto id = firstItemId + menuItems.size();
            const auto displayName = name.fromLastOccurrenceOf ("/", false, false);
            menuItems.add ({ displayName, name });
            group.addItem (id, displayName);
            if (name == current)
                currentId = id;
        }
        // An empty group shows as a disabled entry.
        root->addSubMenu (menuName, std::move (group));
    };

    for (const auto& category : directories)
        addGroup (category, category);
    addGroup ({}, userPresetsMenuName);
#endif

    if (currentId != 0)
        presetList.setSelectedId (currentId, juce::dontSendNotification);
}

juce::String PresetPanel::presetNameForId (int itemId) const
{
    const auto index = itemId - firstItemId;
    return juce::isPositiveAndBelow (index, menuItems.size()) ? menuItems.getReference (index).fullName : juce::String();
}

void PresetPanel::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &presetList || refreshing)
        return;

    // The entry itself names its preset: two presets may show the same text. One that does not
    // load changed nothing, so the bar goes back to the preset that is still current.
    if (const auto name = presetNameForId (presetList.getSelectedId()); name.isNotEmpty())
        if (! presetManager.loadPreset (name))
            loadPresetList();
}

void PresetPanel::buttonClicked (juce::Button* button)
{
    if (button == &saveButton)
    {
        openSaveDialog();
        return;
    }

    if (button != &previousButton && button != &nextButton)
        return;

    // The menu is rebuilt from the folder as it is now, so it shows the preset that was loaded
    // even when files came or went since it was last filled.
    const juce::ScopedValueSetter<bool> guard (refreshing, true);
#if QUILLMOOR_MODULE_PRODUCT
    juce::StringArray listing;
    if (button == &nextButton)
        presetManager.loadNextPreset (listing);
    else
        presetManager.loadPreviousPreset (listing);
#else
    if (button == &nextButton)
        presetManager.loadNextPreset();
    else
        presetManager.loadPreviousPreset();
#endif
    loadPresetList();
}

void PresetPanel::openSaveDialog()
{
    fileChooser = std::make_unique<juce::FileChooser> ("Please enter the name of the preset to save",
                                                       Service::PresetManager::defaultDirectory,
                                                       "*." + Service::PresetManager::extension, true, false, nullptr);
    fileChooser->launchAsync (saveDialogFlags,
                              [bar = juce::Component::SafePointer<PresetPanel> (this)] (const juce::FileChooser& chooser)
                              {
                                  if (bar != nullptr)
                                      bar->saveToChosenFile (chooser.getResult());
                              });
}

juce::String PresetPanel::presetNameFromChosenFile (const juce::File& chosen)
{
    if (chosen == juce::File())
        return {};

    const auto name = Service::PresetFolder::nameOfChosenFile (chosen, Service::PresetManager::extension);
    // A leading dot would hide the file from the user and from the menu.
    if (name.isEmpty() || name.length() > maxNameLength || name.trim().isEmpty() || name.startsWithChar ('.'))
        return {};

    for (auto c : name)
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\')
            return {};

    return Service::PresetFolder::isUsableNamePiece (name) ? name : juce::String();
}

void PresetPanel::saveToChosenFile (const juce::File& chosen)
{
    if (chosen == juce::File())
    {
        loadPresetList(); // cancelled
        return;
    }

    const auto name = presetNameFromChosenFile (chosen);
    const auto target = name.isEmpty() ? juce::File() : presetManager.getFolder().fileForSaving (name);
    if (target == juce::File() || target.isDirectory())
    {
        if (tellUser)
            tellUser ("Preset Not Saved",
                      quoted (Service::PresetFolder::nameOfChosenFile (chosen, Service::PresetManager::extension))
                          + " cannot be used as a preset name.\nUse at most " + juce::String (maxNameLength)
                          + " characters, without slashes or control characters.");
        loadPresetList();
        return;
    }

    if (target.exists() && askToReplace)
    {
        askToReplace (name, [bar = juce::Component::SafePointer<PresetPanel> (this), name]
                      {
                          if (bar != nullptr)
                              bar->writePreset (name);
                      });
        loadPresetList();
        return;
    }

    writePreset (name);
}

void PresetPanel::writePreset (const juce::String& presetName)
{
    const auto target = presetManager.getFolder().fileForSaving (presetName);
    if (target == juce::File() || ! presetManager.savePreset (target))
        if (tellUser)
            tellUser ("Preset Not Saved", "The preset " + quoted (presetName)
                                              + " could not be written to the preset folder.\nNothing was changed.");
    loadPresetList();
}
