#pragma once

#include "core/DSPOptions.h"
#include "gui/laf/MenuLAF.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ZUVBasePluginAudioProcessor;
class ExtendedTabBarButton;

// The main window's module columns. Each tab is a whole column hosting its module's page; the
// user drags a column sideways to change the order the modules run in. The column moves itself
// (ExtendedTabBarButton); the bar follows the column's centre across its neighbours, slides each
// neighbour it crosses into the place the column left, and on the drop puts its tabs into that
// order and reports it.
class TabbedBar : public juce::TabbedButtonBar,
                  public juce::DragAndDropTarget,
                  public juce::DragAndDropContainer
{
public:
    struct Listener
    {
        virtual ~Listener() = default;
        // A column was dropped: the order of the modules, left to right (also when unchanged).
        virtual void tabOrderChanged (DSPOrder newOrder) = 0;
        virtual void selectedTabChanged (int newCurrentTabIndex) = 0;
        // A drag moved over the bar.
        virtual void tabDragStateChanged() = 0;
    };

    explicit TabbedBar (ZUVBasePluginAudioProcessor& processor);
    ~TabbedBar() override;

    // The option a tab name stands for; names outside the module table give NoSelection.
    static DSP_Options::Option optionForTabName (const juce::String& tabName);

    void mouseDown (const juce::MouseEvent&) override;
    void currentTabChanged (int newCurrentTabIndex, const juce::String& newTabName) override;
    juce::TabBarButton* createTabButton (const juce::String& tabName, int tabIndex) override;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override {}
    void itemDragMove (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override {}
    void itemDropped (const SourceDetails&) override;
    void dragOperationEnded (const SourceDetails&) override;

    // The end of a drag that was not dropped on the bar, released at `release` (bar
    // coordinates). Split out so a release can be placed without a mouse.
    void dragEndedAt (juce::Point<int> release, const SourceDetails&);

    // What a press on a column does before the framework's drag-and-drop starts: takes the
    // working order from the tabs and selects the pressed column. Split out so the drag road
    // can be driven without a mouse.
    void prepareDrag (ExtendedTabBarButton& pressed);

    // Removes every column. A drag in progress loses its working order, which pointed at them.
    void clearAllTabs();

    // The columns in tab order, left to right.
    juce::Array<juce::TabBarButton*> getTabButtonsInOrder() const;
    // The module of every column, left to right; a column that is not a module button gives 0.
    DSPOrder getOrderOfButtons (const juce::Array<juce::TabBarButton*>& buttons) const;

    ZUVBasePluginAudioProcessor& processor;
    TabbedBarLAF tabbedBarLAF;
    juce::ListenerList<Listener> listeners;
    juce::Array<juce::TabBarButton*> tabButtonOrder;
    juce::Point<int> lastDragCentre;
    juce::ScaledImage dragImage;

private:
    // Set by a drop over the bar; a drag that ends without one puts the columns back.
    bool dropHandled = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TabbedBar)
};
