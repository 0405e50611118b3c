#pragma once

#include "core/DSPOptions.h"
#include "gui/editor/PageHost.h"
#include "gui/laf/SwitchLAF.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class ZUVBasePluginAudioProcessor;

// Keeps a dragged column on its row and inside its bar: only x moves, clamped so the column
// never leaves the bar on either side.
class HorizontalConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    HorizontalConstrainer (std::function<juce::Rectangle<int>()> areaBounds,
                           std::function<juce::Rectangle<int>()> componentBounds);
    ~HorizontalConstrainer() override = default;

    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                      const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                      bool isStretchingBottom, bool isStretchingRight) override;

    std::function<juce::Rectangle<int>()> getAreaBounds, getComponentBounds;
};

// One module's column in the tab bar: hosts the module's page (built the first time it is
// shown and kept), a switch between the simple and the advanced page for the modules that have
// both, and the drag handle near the top by which the user moves the column sideways. It draws
// nothing of its own; the page is the column's look.
class ExtendedTabBarButton : public juce::TabBarButton,
                             public juce::Button::Listener
{
public:
    ExtendedTabBarButton (ZUVBasePluginAudioProcessor& processor, const juce::String& name, juce::TabbedButtonBar& bar,
                          DSP_Options::Option option);
    ~ExtendedTabBarButton() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    int getBestTabLength (int depth) override;
    void buttonClicked (juce::Button*) override;

    void setDarkUI (bool dark);

    // Shows the page the module's page flag asks for, when something other than this column's
    // switch changed it. The window's tick calls it.
    void followPageFlag();

    // The drag handle in this column's pixels, edges included.
    juce::Rectangle<float> getDragHandleArea() const;
    bool isInDragHandle (juce::Point<float> position) const;

    // The page now shown, or null when the module has none (yet).
    juce::Component* getShownPage() const;
    const HostedPage& getSimplePage() const noexcept { return simplePage; }
    const HostedPage& getAdvancedPage() const noexcept { return advancedPage; }
    bool isShowingSimplePage() const noexcept { return showingSimple; }

    juce::ComponentDragger dragger;
    std::unique_ptr<HorizontalConstrainer> constrainer;
    bool darkUI = true;
    ZUVBasePluginAudioProcessor& processor;
    const DSP_Options::Option option;
    bool isDragging = false;
    juce::ToggleButton simpleAdvancedButton;
    FigmaSimpleAdvancedButtonLAF simpleAdvancedButtonLAF;

private:
    void showPage (bool simple);
    void layOutBar();

    juce::TabbedButtonBar& bar;
    bool showingSimple = true;
    HostedPage simplePage, advancedPage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExtendedTabBarButton)
};
