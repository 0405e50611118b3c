#pragma once

// The widget gallery: every look-and-feel and widget, shown on one sheet per section, in both
// themes and at scale 1 and 2. A section file under tests/gallery/sections/ registers entries
// with QUILLMOOR_GALLERY_ENTRY; the gallery test renders every section to PNG files.

#include "core/PluginProcessor.h"
#include "core/UtilityFunctions.h"
#include "gui/laf/CustomTypefaces.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace Gallery
{
// What an entry's factory gets. The component it returns is placed at designWidth x
// designHeight times `scale` on a window root whose Ui::scaleOf is `scale`.
struct Context
{
    bool dark = true;
    float scale = 1.0f;
    ZUVBasePluginAudioProcessor& processor; // a real processor: controls may attach to apvts
    juce::AudioProcessorValueTreeState& apvts;
};

using Factory = std::function<std::unique_ptr<juce::Component> (const Context&)>;

struct Entry
{
    juce::String section, name;
    int designWidth = 0, designHeight = 0;
    Factory create;
};

// Section names, sorted; entries of a section in the order their file registers them.
juce::StringArray sections();
std::vector<const Entry*> entriesOf (const juce::String& section);

// The file-name form of a section: lower case, words joined by '-'.
juce::String fileStem (const juce::String& section);

struct Registrar
{
    Registrar (const char* section, const char* name, int designWidth, int designHeight, Factory create);
};

// One section laid out with a caption above each entry, on the theme's page colour.
class Sheet : public juce::Component
{
public:
    Sheet (const juce::String& section, const Context& context);
    ~Sheet() override;

    void paint (juce::Graphics&) override;

private:
    TypefaceHolder typefaces;
    juce::String section;
    bool dark;
    std::vector<std::unique_ptr<juce::Component>> components;
    std::vector<std::pair<juce::String, juce::Rectangle<float>>> captions; // design units
};

// The section rendered without a display.
juce::Image render (const juce::String& section, const Context& context);

// The common entry: one control drawn by one look-and-feel, filling the entry, optionally
// bound to a real parameter. `setUp` runs once both exist (theme, style, value):
//   QUILLMOOR_GALLERY_ENTRY ("Knobs", "SepiaSliderSmallLAF", 80, 96, [] (const Gallery::Context& c) {
//       return Gallery::makeControl<SepiaSliderSmallLAF, juce::Slider> (c, "distDrive",
//           [&] (auto& laf, auto& slider) { laf.setDarkUI (c.dark); slider.setSliderStyle (...); }); });
template <typename LookAndFeelType, typename ControlType>
class ControlDemo : public juce::Component
{
public:
    ControlDemo() { addAndMakeVisible (control); control.setLookAndFeel (&lookAndFeel); }
    ~ControlDemo() override { control.setLookAndFeel (nullptr); }

    void bind (juce::AudioProcessorValueTreeState& apvts, const juce::String& parameterID)
    {
        if constexpr (std::is_base_of_v<juce::Slider, ControlType>)
            Utility::attachSliders (sliderAttachment, parameterID, control, apvts);
        else if constexpr (std::is_base_of_v<juce::Button, ControlType>)
            Utility::attachButtons (buttonAttachment, parameterID, control, apvts);
        else if constexpr (std::is_base_of_v<juce::ComboBox, ControlType>)
            Utility::attachComboBox (comboBoxAttachment, parameterID, control, apvts);
    }

    void resized() override { control.setBounds (getLocalBounds()); }

    LookAndFeelType lookAndFeel;
    ControlType control;

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> sliderAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> buttonAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> comboBoxAttachment;
};

template <typename LookAndFeelType, typename ControlType, typename SetUp>
std::unique_ptr<juce::Component> makeControl (const Context& context, const juce::String& parameterID, SetUp&& setUp)
{
    auto demo = std::make_unique<ControlDemo<LookAndFeelType, ControlType>>();
    if (parameterID.isNotEmpty())
        demo->bind (context.apvts, parameterID);
    setUp (demo->lookAndFeel, demo->control);
    return demo;
}
} // namespace Gallery

#define QUILLMOOR_GALLERY_ENTRY(section, name, designWidth, designHeight, ...)                               \
    static const Gallery::Registrar JUCE_JOIN_MACRO (quillmoorGalleryEntry_, __LINE__) (section, name, designWidth, \
                                                                                         designHeight, __VA_ARGS__)
