/*
 * Carries what effect pages share: the painted card, the bypass and reset buttons, the theme, the
 * tick and the teardown. A page registers its controls through the add methods, then calls
 * finishSetUp, which binds the bypass; from then on bypass changes arrive as clicks and run
 * through the registered lists. The tick stores the master level, lets the page update itself,
 * then repaints the watched components whose drawn values changed. CarouselPage adds a picture
 * carousel tied to a choice parameter. Teardown has to run while a page's own controls and looks
 * still exist.
 */
#include "gui/tabs/EffectPage.h"

#include "core/PluginProcessor.h"
#include "core/UtilityFunctions.h"
#include "gui/laf/SliderLAF.h"
#include "gui/laf/UiScale.h"
#include "gui/tabs/SectionPicture.h"
#include "gui/widgets/ConfirmResetDialog.h"

namespace
{
// setDarkUI recolours the title picture by swapping one of these for the other. Only an exact
// match is replaced, so the picture has to hold one of the two.
const juce::Colour titleLight { 0xff373e45 }, titleDark { 0xff8897a6 };

// The text a knob look draws under the knob now (its name, or its value while dragged or just
// after the master level moved); empty for other looks.
juce::String shownTextOf (juce::Slider& slider)
{
    // The casts pick out the three looks that offer getShownText.
    auto& look = slider.getLookAndFeel();
    if (auto* small = dynamic_cast<SepiaSliderSmallLAF*> (&look))
        return small->getShownText (slider);
    if (auto* medium = dynamic_cast<SepiaSliderMediumLAF*> (&look))
        return medium->getShownText (slider);
    if (auto* large = dynamic_cast<SepiaSliderLargeLAF*> (&look))
        return large->getShownText (slider);
    return {};
}
} // namespace

EffectPage::EffectPage (ZUVBasePluginAudioProcessor& p, Header h) : processor (p), header (std::move (h))
{
    // The scale and theme are read at each draw, so a change of either needs only a repaint of the
    // card.
    card.draw = [this] (juce::Graphics& g) { paintCard (g, card.getLocalBounds(), Ui::scaleOf (*this), darkUI); };
    addAndMakeVisible (card);

    // The default dialog passes 1 to its answer, the one result on which askToReset resets.
    // Assigning another function swaps the dialog without touching the reset itself.
    presentDialog = [this] (const juce::String& message, std::function<void (int)> answered) {
        ConfirmReset::open (*this, alertWindow, &alertWindowLAF, message, [answered] { answered (1); });
    };

    bypassButton.setName (header.bypassName);
    resetButton.setName ("Reset");
    resetButton.setButtonText ("Reset");
    dragIcon = artwork->getDrawable ("Drag_Icon_dots_MURK_svg");
    titleImage = artwork->getDrawable (header.titleResource);

    startTimer();

    addPageButton (bypassButton);
    addPageButton (resetButton, &resetButtonLAF);

    for (auto* drawable : { dragIcon.get(), titleImage.get() })
        if (drawable != nullptr)
        {
            drawable->setInterceptsMouseClicks (false, false);
            addAndMakeVisible (*drawable);
        }

    // A press on the card itself belongs to the column behind the page, which drags the module.
    setInterceptsMouseClicks (false, true);

    resetButton.onClick = [this] { askToReset(); };
    bypassButton.setHelpText ("Enables or disables all processing.");
    resetButton.setHelpText ("Returns all controls to their default values.");
}

EffectPage::~EffectPage() { releaseControls(); }

// With this sensitivity a drag of 500 pixels covers the knob's full range.
void EffectPage::addKnob (juce::Slider& slider, juce::LookAndFeel& look)
{
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    addSlider (slider, look);
    slider.setMouseDragSensitivity (500);
}

// Joining the list makes the slider follow the bypass and lose its look on release. The watch
// keeps a reference to the slider, so the slider has to live until releaseControls has stopped the
// tick.
void EffectPage::addSlider (juce::Slider& slider, juce::LookAndFeel& look)
{
    sliders.add (&slider);
    addAndMakeVisible (slider);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    slider.setLookAndFeel (&look);
    changes.watch (slider, [this, &slider] (DrawnFrom& d) { readSlider (slider, d); });
}

void EffectPage::watchToo (juce::Component& component, RepaintWhenChanged::Reader read)
{
    changes.watch (component, std::move (read));
}

void EffectPage::readSlider (juce::Slider& slider, DrawnFrom& d) const
{
    // Every look of a page scales what it draws by the master level.
    d << tickLevel;
    SectionPicture::readControl (d, slider);
    // The text can change while the slider stands still, as when a value gives way to the name
    // again, so it is compared separately.
    d << shownTextOf (slider);
}

// Buttons added here are disabled by the bypass and give up their look on release. Without a look
// of their own they get the power button's.
void EffectPage::addPageButton (juce::Button& button, juce::LookAndFeel* look)
{
    buttons.add (&button);
    addAndMakeVisible (button);
    button.setLookAndFeel (look != nullptr ? look : &powerButtonLAF);
    listenTo (button);
}

// For components that follow the bypass but keep their own look and listeners.
void EffectPage::addDependent (juce::Component& component) { dependents.addIfNotAlreadyThere (&component); }

// Separate from addPageButton so that a page can hear a button without taking over its look.
// Adding the same button twice has no further effect.
void EffectPage::listenTo (juce::Button& button)
{
    button.addListener (this);
    heardButtons.addIfNotAlreadyThere (&button);
}

// Call this once the page's controls are registered. If the bypass is already on, attaching it
// sends a click and applyBypass runs at once, over only those controls that are in the lists by
// then.
void EffectPage::finishSetUp (const juce::Array<juce::RangedAudioParameter*>& resetList,
                              const juce::StringArray& listenedIds)
{
    Utility::attachButtons (bypassAttachment, header.bypassParameterID, bypassButton, processor.apvts);

    // Just the ids that were really registered are remembered, and releaseControls removes those
    // same ones.
    for (const auto& id : listenedIds)
        if (processor.apvts.getParameter (id) != nullptr)
        {
            processor.apvts.addParameterListener (id, this);
            listenedParameterIds.add (id);
        }

    // A product without one of the module's parameters has a null entry; resets pass it over.
    resetParameters = resetList;
    resetParameters.removeAllInstancesOf (nullptr);

    // Brings the pictures back above the controls that the page has added since the constructor
    // ran.
    for (auto* drawable : { dragIcon.get(), titleImage.get() })
        if (drawable != nullptr)
            drawable->toFront (false);
}

// A page with members in the lists calls this from its own destructor, since those members are
// gone by the time the base destructor runs. The flag turns the second call into a no-op.
void EffectPage::releaseControls()
{
    if (released)
        return;
    released = true;

    // The tick reads sliders and looks, so it has to stop before they are detached below.
    stopTimer();
    alertWindow.reset();
    bypassAttachment.reset();
    for (auto* button : heardButtons)
        button->removeListener (this);
    for (auto* slider : sliders)
        slider->setLookAndFeel (nullptr);
    for (auto* button : buttons)
        button->setLookAndFeel (nullptr);
    for (const auto& id : listenedParameterIds)
        processor.apvts.removeParameterListener (id, this);
}

// Unknown ids are left out, so positions in the result can differ from positions in the id list.
juce::Array<juce::RangedAudioParameter*> EffectPage::parametersOf (juce::AudioProcessorValueTreeState& apvts,
                                                                  const juce::StringArray& ids)
{
    juce::Array<juce::RangedAudioParameter*> list;
    for (const auto& id : ids)
        if (auto* parameter = apvts.getParameter (id))
            list.add (parameter);
    return list;
}

// Returns null both for an unknown id and for a parameter of another type, so callers have to
// check.
juce::AudioParameterChoice* EffectPage::choiceOf (juce::AudioProcessorValueTreeState& apvts, const juce::String& id)
{
    return dynamic_cast<juce::AudioParameterChoice*> (apvts.getParameter (id));
}

float EffectPage::currentMasterLevel() const
{
#if QUILLMOOR_MAIN_PLUGIN
    return processor.mainLevelValue.load (std::memory_order_relaxed);
#else
    return 1.0f;
#endif
}

//==============================================================================
void EffectPage::paintCard (juce::Graphics& g, juce::Rectangle<int> bounds, float s, bool dark)
{
    const auto t = [s] (float n) { return (int) (n * s); };
    const juce::Colour a (dark ? 0xff2a2e33 : 0xff373e45), b (dark ? 0xff1b1e22 : 0xff67727d),
        c (dark ? 0xff4b535b : 0xffdadfe5), d (dark ? 0xff1f2327 : 0xff8897a6), e (dark ? 0x66191d20 : 0x668897a6),
        f (dark ? 0xff40474d : 0xffdadfe5);

    const auto fill = [&g] (juce::Rectangle<float> area, juce::Colour from, float fromY, juce::Colour to, float toY,
                            float centreX, float corner) {
        g.setGradientFill (juce::ColourGradient (from, centreX, fromY, to, centreX, toY, false));
        g.fillRoundedRectangle (area, corner);
    };

    const auto r1 = bounds.reduced ((int) s);
    const auto x1 = (float) (r1.getX() + r1.getWidth() / 2);
    const auto r1f = r1.toFloat();
    // The body is filled twice, the second time starting one unit lower, which leaves a thin
    // brighter line along the top edge.
    fill (r1f, a.brighter (0.25f), r1f.getY(), b, r1f.getBottom(), x1, 16.0f * s);
    fill (r1f.withTrimmedTop (s), a, r1f.getY(), b, r1f.getBottom(), x1, 16.0f * s);

    const auto r3 = r1.withTrimmedTop (t (28.0f)).withTrimmedBottom (t (4.0f));
    const auto x3 = (float) (r3.getX() + r3.getWidth() / 2);
    fill (r3.toFloat(), c, (float) r3.getY(), d, (float) r3.getBottom(), x3, 16.0f * s);

    const auto r4 = r3.withTrimmedBottom (t (359.0f)).reduced ((int) (2.0f * s));
    const auto x4 = (float) (r4.getX() + r4.getWidth() / 2);
    // The gradient ends 30 percent of the way down and the last colour fills the rest: with a top
    // of 30 and a height of 40 it ends at 70 - 28 = 42.
    const auto r4End = (float) ((double) r4.getBottom() - 0.7 * (double) r4.getHeight());
    fill (r4.toFloat(), e, (float) r4.getY(), f, r4End, x4, 14.0f * s);
}

// The band is 124 units high before a 2 unit margin is taken from each side. At scale 1, an area
// at (1, 1) of width 160 with topUnits 50 gives x 3, y 53, width 156 and height 120.
juce::Rectangle<int> EffectPage::bandBounds (juce::Rectangle<int> area, float s, int topUnits)
{
    const auto t = (int) (2.0f * s);
    return { area.getX() + t, (int) ((float) area.getY() + (float) topUnits * s) + t,
             std::max (0, area.getWidth() - 2 * t), std::max (0, (int) (124.0f * s) - 2 * t) };
}

// The same inset as the card's painted body, so controls line up with what paintCard draws.
juce::Rectangle<int> EffectPage::pageArea() const { return getLocalBounds().reduced ((int) Ui::scaleOf (*this)); }

// Takes left before top, whereas the helper wants top first and left last.
juce::Rectangle<int> EffectPage::place (int left, int top, int width, int height) const
{
    return Utility::getFigmaPosition (Ui::scaleOf (*this), pageArea(), top, width, height, left);
}

void EffectPage::resized()
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    const auto s = Ui::scaleOf (*this);
    const auto area = pageArea();
    card.setBounds (getLocalBounds());
    bypassButton.setBounds (place (6, 5, 19, 19));
    resetButton.setBounds (place (129, 5, 19, 19));

    // Taking 4 units off each side leaves 15 by 16 units for the icon. If nothing is left, the
    // picture keeps its earlier transform.
    if (dragIcon != nullptr)
        if (const auto box = place (66, 2, 23, 24).toFloat().reduced (4.0f * s); ! box.isEmpty())
            dragIcon->setTransformToFit (box, juce::RectanglePlacement::centred);
    if (titleImage != nullptr)
        if (const auto box = place (header.titleLeft, 38, header.titleWidth, 11).toFloat(); ! box.isEmpty())
            titleImage->setTransformToFit (box, juce::RectanglePlacement::centred);

    if (auto* b = band())
        b->setBounds (bandBounds (area, s));

    // Runs last, so a page can still move anything placed above.
    layoutPage (area, s);
}

//==============================================================================
// A hidden page has nothing to show: its tick rests until the page shows again, and the first
// tick after that repaints whatever changed meanwhile.
void EffectPage::visibilityChanged()
{
    // Being hidden or shown during teardown must not start the tick again.
    if (released)
        return;
    if (isVisible())
        startTimer();
    else
        stopTimer();
}

void EffectPage::timerCallback()
{
    // Stored before the check because readSlider compares this copy, and before tick so that the
    // page's looks and the comparison use the same level.
    tickLevel = currentMasterLevel();
    tick (tickLevel);
    changes.check();
    // The constructor starts the tick before the page is shown, and a page that is never shown
    // gets no visibilityChanged, so the tick also ends itself.
    if (! isVisible())
        stopTimer();
}

void EffectPage::applyBypass (bool bypassed)
{
    for (auto* slider : sliders)
        slider->setEnabled (! bypassed);
    for (auto* button : buttons)
        button->setEnabled (! bypassed);
    for (auto* component : dependents)
    {
        component->setEnabled (! bypassed);
        // Enabling or disabling does not by itself make a plain component repaint.
        component->repaint();
    }
    // The switch itself always stays in reach, or a bypassed module could not be woken.
    bypassButton.setEnabled (true);
    // Comes after the general pass, so a page can adjust the enabled state of single controls.
    bypassChanged (bypassed);
}

void EffectPage::buttonClicked (juce::Button* button)
{
    // The binding tells the switch of every change of the bypass parameter with a click, so
    // automation, presets and resets enable and disable the page as a click does.
    if (button == &bypassButton)
        applyBypass (bypassButton.getToggleState());

    // The new undo step opens before the page's own handler, so edits made there through this
    // manager fall into it.
    if (header.newUndoStepPerClick)
        processor.undoManager.beginNewTransaction();

    pageButtonClicked (button);
}

void EffectPage::setDarkUI (bool dark)
{
    darkUI = dark;
    if (titleImage != nullptr)
    {
        if (dark)
            titleImage->replaceColour (titleLight, titleDark);
        else
            titleImage->replaceColour (titleDark, titleLight);
    }
    applyTheme (dark);
    card.repaint();
    repaint();
}

//==============================================================================
void EffectPage::askToReset()
{
    // The page may be gone by the time the answer comes (the window closed under the dialog);
    // then the answer changes nothing.
    juce::Component::SafePointer<EffectPage> page (this);
    auto parameters = resetParameters;
    presentDialog (header.resetMessage, [page, parameters] (int result) {
        if (page == nullptr)
            return;

        // Each write sits in its own gesture, so the host sees a complete edit for each parameter.
        if (result == 1)
            for (auto* parameter : parameters)
            {
                parameter->beginChangeGesture();
                parameter->setValueNotifyingHost (parameter->getDefaultValue());
                parameter->endChangeGesture();
            }

        // Whatever the result, the dialog is closed and the page is told; only the parameter
        // writes depend on 1.
        page->alertWindow.reset();
        page->resetAnswered (result);
    });
}

//==============================================================================
std::vector<std::unique_ptr<juce::Drawable>> CarouselPage::pictures (const juce::StringArray& names)
{
    std::vector<std::unique_ptr<juce::Drawable>> drawables;
    // Keeps one entry for each name, in order, so a picture's index stays that of its name.
    for (const auto& name : names)
        drawables.push_back (artwork->getDrawable (name));
    return drawables;
}

// The base is built first, so its artwork is ready when pictures runs in the initialiser list.
// finishSetUp is not called here and remains for the concrete page to call after adding its own
// controls.
CarouselPage::CarouselPage (ZUVBasePluginAudioProcessor& p, Header h, const Carousel& setUp)
    : EffectPage (p, std::move (h)), carousel (pictures (setUp.pictures), p.apvts), choice (setUp.choice)
{
    carousel.setPresetChoices (choice);
    carousel.selectedDotColour = setUp.accent;
    carousel.nameColour = setUp.accent;
    addAndMakeVisible (carousel);
    addDependent (carousel);
    for (auto* arrow : { &carousel.prevButton, &carousel.nextButton })
    {
        // The arrows are dependents and heard buttons rather than page buttons: they follow the
        // bypass but keep the look the carousel gave them.
        addDependent (*arrow);
        listenTo (*arrow);
    }
    carousel.prevButton.setHelpText (setUp.previousHelp);
    carousel.nextButton.setHelpText (setUp.nextHelp);
}

// The arrows belong to the carousel, a member of this class, so their listeners have to be removed
// before the base destructor runs.
CarouselPage::~CarouselPage() { releaseControls(); }

void CarouselPage::pageButtonClicked (juce::Button* button)
{
    if (button != &carousel.prevButton && button != &carousel.nextButton)
        return;

    // The carousel has stepped and written its choice already; this only catches up a
    // parameter that did not follow (so the host never sees a second, identical write).
    if (choice != nullptr && choice->getIndex() != carousel.currentIndex)
    {
        choice->beginChangeGesture();
        // The host value is normalised: with five choices, index 2 becomes 2 / 4 = 0.5.
        choice->setValueNotifyingHost (choice->convertTo0to1 ((float) carousel.currentIndex));
        choice->endChangeGesture();
    }
    // Runs after either arrow, even when there is no choice parameter or nothing had to be caught
    // up.
    arrowClicked();
}
