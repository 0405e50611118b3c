#pragma once

#include "gui/laf/ArtworkCache.h"
#include "gui/laf/KeyLAF.h"
#include "gui/laf/PushButtonLAF.h"
#include "gui/widgets/CachedLayer.h"
#include "gui/widgets/RepaintWhenChanged.h"
#include "gui/widgets/SharedTick.h"
#include "gui/widgets/SlidingImagePanel.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class ZUVBasePluginAudioProcessor;

// Module products build the same pages without the main plug-in's master level: their knobs
// always draw at full level. The main plug-in's product configuration defines this.
#ifndef QUILLMOOR_MAIN_PLUGIN
 #define QUILLMOOR_MAIN_PLUGIN 0
#endif

// What every module page shares: the card it paints, the header row (power switch, reset
// button, drag dots, title) and the band below it, the 16 ms tick with the master level, the
// power switch that disables the page's controls, the reset question and the theme switch.
// The tick repaints a control only when what it draws from has changed (see watchToo).
//
// A page constructs its own controls, registers them with addKnob / addPageButton /
// addDependent, binds them (after registering, so the first update of a switch's binding
// already reaches buttonClicked), then calls finishSetUp. Its destructor calls releaseControls
// first, while its controls and looks still exist.
class EffectPage : public juce::Component,
                   public SharedTick,
                   public juce::Button::Listener,
                   private juce::AudioProcessorValueTreeState::Listener
{
public:
    struct Header
    {
        juce::String titleResource; // the module's lettering
        int titleLeft = 0, titleWidth = 0;
        juce::String bypassParameterID;
        juce::String resetMessage;  // the question of the reset dialog
        bool newUndoStepPerClick = true;
        juce::String bypassName { "bypassButton" };
    };

    EffectPage (ZUVBasePluginAudioProcessor& processor, Header header);
    ~EffectPage() override;

    void resized() override;
    void timerCallback() override;
    void visibilityChanged() override;
    void buttonClicked (juce::Button*) override;

    // true = dark. Recolours the title and the page's own looks and repaints the page.
    void setDarkUI (bool dark);

    // The card every page shows behind its controls, in pixels, for a page of `bounds` at scale s.
    static void paintCard (juce::Graphics&, juce::Rectangle<int> bounds, float s, bool dark);
    // The band under the header (carousel or pads), for the area of a page at scale s.
    static juce::Rectangle<int> bandBounds (juce::Rectangle<int> area, float s, int topUnits = 56);
    // The page's area: its bounds without a whole-pixel rim.
    juce::Rectangle<int> pageArea() const;
    // A child's box in design units (left, top, width, height) inside the page's area.
    juce::Rectangle<int> place (int left, int top, int width, int height) const;

    // A module's parameters by ID, in order, without those this product lacks. Pages look their
    // parameters up in the tree rather than in the main processor's modules, so that the module
    // products, whose processor holds only their own effect, build the same pages.
    static juce::Array<juce::RangedAudioParameter*> parametersOf (juce::AudioProcessorValueTreeState&,
                                                                 const juce::StringArray& ids);
    static juce::AudioParameterChoice* choiceOf (juce::AudioProcessorValueTreeState&, const juce::String& id);

    // The level the knobs draw their values at: the main plug-in's master level, or 1 in a
    // module product.
    float currentMasterLevel() const;

    // Asks the reset question (its message given) and calls back with 1 on Yes. By default the
    // product's modal "Confirm Reset" question, kept in alertWindow; tests replace it, as they
    // cannot run a modal loop.
    std::function<void (const juce::String& message, std::function<void (int)> answered)> presentDialog;

    // A knob look takes its first level as already seen, so a page that opens does not flash
    // every knob's value as if the master level had just moved.
    template <typename KnobLook>
    static void settleLevel (KnobLook& look)
    {
        look.lastShownLevel = look.masterLevel;
        look.levelChangedAtMs = 0;
    }

    // Opens the reset question (the reset button's click).
    void askToReset();

    bool darkUI = true;
    ZUVBasePluginAudioProcessor& processor;

protected:
    ArtworkHolder artwork;

public:
    PowerButtonLAF powerButtonLAF;
    FigmaResetButtonLAF resetButtonLAF;
    AlertWindowLAF alertWindowLAF;
    juce::ToggleButton bypassButton;
    juce::TextButton resetButton;
    juce::Array<juce::Slider*> sliders;
    juce::Array<juce::Button*> buttons;
    std::unique_ptr<juce::Drawable> dragIcon, titleImage;
    std::unique_ptr<juce::AlertWindow> alertWindow;

protected:
    // A rotary knob of the page, with its look.
    void addKnob (juce::Slider&, juce::LookAndFeel&);
    // Any other slider style (linear, two-value): shown, enabled with the page, no text box.
    void addSlider (juce::Slider&, juce::LookAndFeel&);
    // A button of the page: shown, heard, enabled with the page; its look, or the power look.
    void addPageButton (juce::Button&, juce::LookAndFeel* look = nullptr);
    // A further control that the power switch enables and disables (carousel, arrows, boxes).
    void addDependent (juce::Component&);
    // A button the page hears without owning it (a carousel's arrows).
    void listenTo (juce::Button&);

    // Binds the power switch, listens to `listenedIds` (its reset list by default), keeps the
    // reset list and puts the header's children on top.
    void finishSetUp (const juce::Array<juce::RangedAudioParameter*>& resetList,
                      const juce::StringArray& listenedIds);

    // Something else `component` draws from, beyond what the tick reads for every slider (its
    // value, enabled and mouse state, the master level and the text its knob look shows now).
    void watchToo (juce::Component& component, RepaintWhenChanged::Reader read);

    // Stops the tick and detaches looks and listeners; the page's destructor calls it first.
    void releaseControls();

    // Hooks for the pages.
    virtual void layoutPage (juce::Rectangle<int> area, float s) = 0;
    virtual juce::Component* band() { return nullptr; }
    virtual void tick (float masterLevel) = 0;
    virtual void applyTheme (bool) {}
    // After the shared enabling of a bypass change (on = bypassed).
    virtual void bypassChanged (bool) {}
    // After the power handling and the undo step, for any button.
    virtual void pageButtonClicked (juce::Button*) {}
    // After the reset question was answered and the dialog closed.
    virtual void resetAnswered (int) {}

private:
    void parameterChanged (const juce::String&, float) override {}
    void applyBypass (bool bypassed);
    void readSlider (juce::Slider&, DrawnFrom&) const;

    Header header;
    juce::Array<juce::RangedAudioParameter*> resetParameters;
    juce::StringArray listenedParameterIds;
    juce::Array<juce::Component*> dependents;
    juce::Array<juce::Button*> heardButtons;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> bypassAttachment;
    RepaintWhenChanged changes;
    CachedLayer card; // behind every control: what moves on the page repaints over a kept picture
    float tickLevel = 1.0f; // the master level of the current tick
    bool released = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectPage)
};

// A page whose band is a carousel of pictures bound to the module's choice parameter.
class CarouselPage : public EffectPage
{
public:
    struct Carousel
    {
        juce::StringArray pictures; // resource names, in the order of the parameter's choices
        juce::AudioParameterChoice* choice = nullptr;
        juce::Colour accent;        // the choice's name and the current dot
        juce::String previousHelp, nextHelp;
    };

    CarouselPage (ZUVBasePluginAudioProcessor& processor, Header header, const Carousel& carouselSetUp);
    ~CarouselPage() override;

    SlidingImagePanel carousel;

protected:
    juce::Component* band() override { return &carousel; }
    void pageButtonClicked (juce::Button*) override;
    // After an arrow click has reached the parameter.
    virtual void arrowClicked() {}

    juce::AudioParameterChoice* const choice;

private:
    std::vector<std::unique_ptr<juce::Drawable>> pictures (const juce::StringArray& names);
};
