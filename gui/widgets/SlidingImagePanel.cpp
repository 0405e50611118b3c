/*
 * Shows one picture of a set with its option's name and a row of dots, while two side arrows step
 * a choice parameter round in a loop. A press and the repeats of a held arrow both end in step(),
 * which moves the index and then writes the parameter; changes made elsewhere come back through
 * the attachment to followParameter(). One index picks picture, name and dot, so the pictures must
 * be in the order of the choices. The shared tick drives arrow repeats and the enabled fade and
 * stops when neither needs it, so whatever begins one must restart it.
 */
#include "gui/widgets/SlidingImagePanel.h"

#include "gui/laf/FontHelpers.h"
#include "gui/laf/UiScale.h"
#include "gui/widgets/FadeCounter.h"

//==============================================================================
CarouselArrowButton::CarouselArrowButton()
{
    setTriggeredOnMouseDown (true);
}

// Runs the click handling before returning, where juce::Button's triggerClick() would post a
// message, so a repeat from tick() has already moved the index when the call ends.
void CarouselArrowButton::click() { internalClickCallback (juce::ModifierKeys::currentModifiers); }

void CarouselArrowButton::clicked (const juce::ModifierKeys&)
{
    if (onStep)
        onStep();
}

//==============================================================================
SlidingImagePanel::SlidingImagePanel (std::vector<std::unique_ptr<juce::Drawable>> pictures,
                                      juce::AudioProcessorValueTreeState& apvts)
    : drawables (std::move (pictures)), parameters (apvts)
{
    // The arrows step before any listener is told, so the owner's see the index already stepped.
    addAndMakeVisible (prevButton);
    addAndMakeVisible (nextButton);
    prevButton.onStep = [this] { step (-1); };
    nextButton.onStep = [this] { step (+1); };
    // Listened to for the button state, which begins and ends a hold; the step itself comes
    // through onStep.
    prevButton.addListener (this);
    nextButton.addListener (this);

    prevButton.setLookAndFeel (&prevArrowLAF);
    nextButton.setLookAndFeel (&nextArrowLAF);
    prevButton.setClickingTogglesState (false);
    nextButton.setClickingTogglesState (false);
    prevArrowLAF.pointsLeft = true;

    nameFont = juce::Font (juce::FontOptions (Utility::getBaiJamjureeBold().getTypefacePtr())
                               .withPointHeight (11.0f)
                               .withKerningFactor (0.07f));
    startTimer();
}

SlidingImagePanel::~SlidingImagePanel()
{
    // Goes first, so no parameter change can call into a panel that is being taken apart.
    attachment.reset();
    prevButton.onStep = nullptr;
    nextButton.onStep = nullptr;
    prevButton.removeListener (this);
    nextButton.removeListener (this);
    // JUCE requires that a look-and-feel is no longer in use when it is destroyed, so the arrows
    // let go of these members here.
    prevButton.setLookAndFeel (nullptr);
    nextButton.setLookAndFeel (nullptr);
}

void SlidingImagePanel::setPresetChoices (juce::AudioParameterChoice* parameter)
{
    // The old attachment is bound to the old parameter, so it goes before the switch. With null,
    // the name and dots vanish with the lists cleared below, while currentIndex and its picture
    // stay.
    attachment.reset();
    choice = parameter;
    parameterID = {};
    choiceSlots.clear();
    choiceNames.clear();

    if (choice != nullptr)
    {
        parameterID = choice->getParameterID();
        // Read directly, because a new ParameterAttachment does not report the current value by
        // itself.
        currentIndex = choice->getIndex();
        choiceSlots.resize ((size_t) choice->choices.size(), 0);
        for (const auto& name : choice->choices)
            choiceNames.push_back (name);

        attachment = std::make_unique<juce::ParameterAttachment> (*choice, [this] (float v) { followParameter (v); });
    }
    repaint();
}

// Ignores the value passed in and asks the parameter for its index. After a step() of the panel's
// own the two already agree, so the echo causes no further repaint.
void SlidingImagePanel::followParameter (float)
{
    if (choice == nullptr)
        return;
    const auto index = choice->getIndex();
    if (index != currentIndex)
    {
        currentIndex = index;
        repaint();
    }
}

// Wraps at both ends and pulls a stray index back into range: with 4 options, 0 steps back to 3
// and 3 steps on to 0, while an index of 9 goes to 3 backwards or 0 forwards.
void SlidingImagePanel::step (int delta)
{
    const auto n = (int) choiceSlots.size();
    if (n <= 0)
        return; // no options yet: nothing to step to

    if (delta < 0)
        currentIndex = currentIndex <= 0 ? n - 1 : std::min (currentIndex - 1, n - 1);
    else
        currentIndex = currentIndex < n - 1 ? std::max (currentIndex + 1, 0) : 0;

    // The index is set before this write, since the attachment may call followParameter() from
    // inside it. The value is the plain index, not a 0 to 1 position.
    if (attachment != nullptr)
        attachment->setValueAsCompleteGesture ((float) currentIndex);
    repaint();
}

// The step has already run in the arrow's own click handling.
void SlidingImagePanel::buttonClicked (juce::Button*) {}

void SlidingImagePanel::buttonStateChanged (juce::Button* button)
{
    auto& repeat = button == &prevButton ? prevRepeat : nextRepeat;
    if (button != &prevButton && button != &nextButton)
        return;

    const auto down = button->getState() == juce::Button::buttonDown;
    // A state change can be reported again during one hold; isHeld() keeps that from restarting
    // the repeat.
    if (down && ! repeat.isHeld())
    {
        repeat.press (clock());
        if (! isTimerRunning())
            startTimer();
    }
    else if (! down)
        repeat.release();
}

void SlidingImagePanel::tick()
{
    // One reading of the clock serves both arrows.
    const auto now = clock();
    if (prevRepeat.poll (now))
        prevButton.click();
    if (nextRepeat.poll (now))
        nextButton.click();

    const auto before = fadeCounter;
    fadeCounter = FadeCounter::step (fadeCounter, isEnabled());
    if (fadeCounter != before)
        repaint();

    // Settled and no arrow held: nothing to do until the enabled state or an arrow changes.
    if (fadeCounter == (isEnabled() ? (float) FadeCounter::steps : 0.0f) && ! prevRepeat.isHeld() && ! nextRepeat.isHeld())
        stopTimer();
}

void SlidingImagePanel::enablementChanged()
{
    if (! isTimerRunning())
        startTimer();
}

void SlidingImagePanel::timerCallback() { tick(); }

void SlidingImagePanel::resized()
{
    scale = Ui::scaleOf (*this);
    FontHelpers::setPointHeight (nameFont, 11.0f * scale);

    const auto a = (int) (30.0f * scale);
    auto bounds = getLocalBounds();
    // Each width is capped by what is left: at scale 1 a panel 40 wide gives 30 to the left arrow
    // and 10 to the right.
    prevButton.setBounds (bounds.removeFromLeft (std::min (bounds.getWidth(), a)));
    nextButton.setBounds (bounds.removeFromRight (std::min (bounds.getWidth(), a)));
}

void SlidingImagePanel::paint (juce::Graphics& g)
{
    const auto s = scale;
    const auto f = FadeCounter::fraction (fadeCounter);
    const auto bounds = getLocalBounds().toFloat();
    const auto panel = juce::Colour (0xff14171a);
    const auto w = getWidth(), h = getHeight();

    g.setColour (panel);
    g.fillRoundedRectangle (bounds, 14.0f * s);

    if (juce::isPositiveAndBelow (currentIndex, (int) drawables.size()) && drawables[(size_t) currentIndex] != nullptr)
    {
        const juce::Rectangle<float> box ((float) (int) (56.0f * s), (float) (int) (29.0f * s), (float) (int) (42.0f * s),
                                          (float) (int) (42.0f * s));
        // Pictures are detailed vector art: each is rendered once per size and kept.
        const auto physical = g.getInternalContext().getPhysicalPixelScaleFactor();
        // Sized in physical pixels to stay sharp: a box 42 wide on a display of scale 2 gives 84.
        // An empty cache entry has width 0, and side is at least 1, so the first paint renders
        // too.
        const auto side = std::max (1, juce::roundToInt (box.getWidth() * physical));
        auto& cached = pictureCache[currentIndex];
        if (cached.getWidth() != side)
        {
            cached = juce::Image (juce::Image::ARGB, side, side, true);
            juce::Graphics cg (cached);
            drawables[(size_t) currentIndex]->drawWithin (cg, cached.getBounds().toFloat(), juce::RectanglePlacement::centred,
                                                          1.0f);
        }
        g.setOpacity (1.0f);
        g.drawImage (cached, box);
        // Fades by laying the panel colour over the picture: at f = 0.25 the cover is 75% opaque,
        // and at 1 it is invisible.
        g.setColour (panel.withAlpha (1.0f - f));
        g.fillRoundedRectangle (bounds, 14.0f * s);
    }

    if (! isEnabled() && fadeCounter <= 0.0f)
    {
        g.setColour (panel);
        g.fillRoundedRectangle (0.0f, 1.0f, (float) w, (float) std::max (h - 2, 0), 14.0f * s);
        return;
    }

    const auto n = (int) choiceSlots.size();
    if (juce::isPositiveAndBelow (currentIndex, n) && juce::isPositiveAndBelow (currentIndex, (int) choiceNames.size()))
    {
        // Measured up from the bottom edge: with h = 120, b1 is 12 and b2 is 26, so the name's
        // strip starts at 82.
        const auto b1 = std::min (h, (int) (0.1 * h));
        const auto b2 = std::min (h - b1, (int) (0.22 * h));
        g.setFont (nameFont);
        g.setColour (nameColour.withAlpha (f));
        g.drawFittedText (choiceNames[(size_t) currentIndex].toUpperCase(), { 0, h - b1 - b2, w, b2 },
                          juce::Justification::centredTop, 1);
    }

    if (n > 0)
    {
        const auto d = 6.0f * s;
        // The gaps are as wide as the dots, so the row spans 2n - 1 diameters around the middle: w
        // = 200, n = 3 and d = 6 give 30, starting at 85 with a dot every 12.
        const auto x0 = (float) (w / 2) - ((float) (n - 1) * d + (float) n * d) / 2.0f;
        for (int i = 0; i < n; ++i)
        {
            const auto colour = i == currentIndex ? selectedDotColour : juce::Colour (0xff4c596a);
            g.setColour (colour.withAlpha (f));
            g.fillEllipse (x0 + 2.0f * d * (float) i, (float) h - 18.0f * s, d, d);
        }
    }
}
