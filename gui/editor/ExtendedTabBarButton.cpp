/*
 * Hosts a module's simple and advanced pages inside one tab column and lets the user drag that
 * column sideways. The processor's page flag decides which page shows: a click on the switch
 * writes it and calls showPage(), while followPageFlag() only reads it and catches up. showPage()
 * builds a page on first need and gives it the stored theme; resized() must follow to give it a
 * size. A drag runs from mouseDown() through mouseDrag(), where HorizontalConstrainer corrects the
 * position.
 */
#include "gui/editor/ExtendedTabBarButton.h"

#include "core/PluginProcessor.h"
#include "core/UtilityFunctions.h"
#include "gui/laf/UiScale.h"

HorizontalConstrainer::HorizontalConstrainer (std::function<juce::Rectangle<int>()> areaBounds,
                                              std::function<juce::Rectangle<int>()> componentBounds)
    : getAreaBounds (std::move (areaBounds)), getComponentBounds (std::move (componentBounds))
{
}

void HorizontalConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                                         const juce::Rectangle<int>&, bool, bool, bool, bool)
{
    bounds.setY (previousBounds.getY());

    const auto area = getAreaBounds ? getAreaBounds() : bounds;
    const auto component = getComponentBounds ? getComponentBounds() : bounds;
    const auto min = area.getX();
    // The largest x that keeps the right edge inside: a bar 952 wide and a column 158 wide give
    // 794, so a drag to 900 stops at 794 and one to -20 stops at 0.
    const auto max = area.getX() + area.getWidth() - component.getWidth();
    bounds.setX (bounds.getX() < min ? min : std::min (bounds.getX(), max));
}

ExtendedTabBarButton::ExtendedTabBarButton (ZUVBasePluginAudioProcessor& p, const juce::String& name,
                                            juce::TabbedButtonBar& ownerBar, DSP_Options::Option o)
    : juce::TabBarButton (name, ownerBar), processor (p), option (o), bar (ownerBar)
{
    constrainer = std::make_unique<HorizontalConstrainer> ([this] { return bar.getLocalBounds(); },
                                                           [this] { return getBounds(); });

    simpleAdvancedButton.setVisible (true);

    if (auto* flag = PageHost::pageFlag (processor, option))
    {
        const auto simple = flag->load();
        simpleAdvancedButton.setToggleState (simple, juce::dontSendNotification);
        showPage (simple);
    }
    else if (option == DSP_Options::Resampling || option == DSP_Options::HalfTime)
    {
        simpleAdvancedButton.setVisible (false);
        showPage (true);
    }

    // Added without changing its visibility, so the switch stays hidden for the modules that
    // turned it off above.
    addChildComponent (simpleAdvancedButton);
    simpleAdvancedButton.addListener (this);
    simpleAdvancedButton.setLookAndFeel (&simpleAdvancedButtonLAF);
    // Pages built later are added after the switch and would otherwise cover it.
    simpleAdvancedButton.setAlwaysOnTop (true);

    // Whatever the flag's name says, true selects the dark colours.
    setDarkUI (processor.isShowingLightMode.load());
}

ExtendedTabBarButton::~ExtendedTabBarButton()
{
    simpleAdvancedButton.removeListener (this);
    // The look is declared after the button and so destroyed before it; the button must let go of
    // it first.
    simpleAdvancedButton.setLookAndFeel (nullptr);
    // Pages go before the switch and the constrainer they may refer to.
    advancedPage = {};
    simplePage = {};
}

void ExtendedTabBarButton::showPage (bool simple)
{
    // Recorded even when no page can be built, because followPageFlag() compares the flag with it.
    showingSimple = simple;
    auto& wanted = simple ? simplePage : advancedPage;
    auto& other = simple ? advancedPage : simplePage;

    if (! wanted)
    {
        wanted = PageHost::createPage (processor, option, simple);
        if (wanted)
            addAndMakeVisible (*wanted.component);
    }

    if (wanted)
    {
        wanted.component->setVisible (true);
        // A page built after the last setDarkUI() call has not been told the theme yet.
        if (wanted.setDarkUI)
            wanted.setDarkUI (darkUI);
    }

    if (other)
        other.component->setVisible (false);
}

void ExtendedTabBarButton::buttonClicked (juce::Button* button)
{
    if (button != &simpleAdvancedButton)
        return;

    if (auto* flag = PageHost::pageFlag (processor, option))
    {
        const auto simple = simpleAdvancedButton.getToggleState();
        flag->store (simple);
        showPage (simple);

        // The category may have changed on the other page while it was hidden.
        if (option == DSP_Options::Noise)
            for (auto* page : { &advancedPage, &simplePage })
                if (*page && page->refreshFamilyChoice)
                    page->refreshFamilyChoice();

        resized();
    }

    layOutBar();
}

void ExtendedTabBarButton::layOutBar()
{
    bar.setSize (bar.getWidth(), getHeight());
    resized();
    // setSize() lays the bar out only if its size changed, so the layout is also run directly.
    bar.resized();
}

void ExtendedTabBarButton::paint (juce::Graphics&) {}

void ExtendedTabBarButton::followPageFlag()
{
    // A page choice written elsewhere (a preset, a restored state, reset-all); the flag is not
    // written back.
    auto* flag = PageHost::pageFlag (processor, option);
    if (flag == nullptr)
        return;

    const auto simple = flag->load();
    if (simple == showingSimple)
        return;

    showPage (simple);
    simpleAdvancedButton.setToggleState (simple, juce::dontSendNotification);
    resized();
}

void ExtendedTabBarButton::resized()
{
    const auto s = Ui::scaleOf (*this);
    for (auto* page : { &simplePage, &advancedPage })
        if (*page)
            page->component->setBounds (getLocalBounds());

    // Top 432, width 64, height 40 and left 46 in design units: the arguments do not run x, y,
    // width, height.
    simpleAdvancedButton.setBounds (Utility::getFigmaPosition (s, {}, 432, 64, 40, 46));
}

int ExtendedTabBarButton::getBestTabLength (int)
{
    const auto width = bar.getWidth();
    // The comparison depends on the order of the enumerators, so reordering them changes which
    // modules get a sixth. For a bar 952 wide a sixth is 158 and a fifth is 190, the remainder
    // being dropped.
    if (option <= DSP_Options::Noise)
        return width / 6;
    if (option == DSP_Options::ExtraEffects)
        return width / 5;
    return width / std::max (1, bar.getNumTabs());
}

void ExtendedTabBarButton::setDarkUI (bool dark)
{
    darkUI = dark;
    for (auto* page : { &simplePage, &advancedPage })
        if (*page && page->setDarkUI)
            page->setDarkUI (dark);

    simpleAdvancedButtonLAF.darkUI = dark;
    simpleAdvancedButtonLAF.textColour = juce::Colour (dark ? 0xff8897a6 : 0xff373e45);
    simpleAdvancedButton.repaint();
}

juce::Rectangle<float> ExtendedTabBarButton::getDragHandleArea() const
{
    const auto s = Ui::scaleOf (*this);
    // Position and size are cut to whole pixels separately: scale 1 gives 47 to 139 across and 10
    // to 41 down, scale 1.5 gives 70 to 208 and 15 to 61.
    const auto left = (int) (47.0f * s), top = (int) (10.0f * s);
    return juce::Rectangle<float>::leftTopRightBottom ((float) left, (float) top, (float) (left + (int) (92.0f * s)),
                                                       (float) (top + (int) (31.0f * s)));
}

bool ExtendedTabBarButton::isInDragHandle (juce::Point<float> position) const
{
    const auto area = getDragHandleArea();
    // Written out because juce::Rectangle::contains() leaves out the right and bottom edges.
    return position.x >= area.getX() && position.x <= area.getRight() && position.y >= area.getY()
           && position.y <= area.getBottom();
}

juce::Component* ExtendedTabBarButton::getShownPage() const
{
    const auto& page = showingSimple ? simplePage : advancedPage;
    return page.component.get();
}

void ExtendedTabBarButton::mouseEnter (const juce::MouseEvent& e)
{
    setMouseCursor (isInDragHandle (e.position) ? juce::MouseCursor::DraggingHandCursor
                                                : juce::MouseCursor::ParentCursor);
    juce::TabBarButton::mouseEnter (e);
}

void ExtendedTabBarButton::mouseDown (const juce::MouseEvent& e)
{
    if (isInDragHandle (e.position))
    {
        isDragging = true;
        toFront (false);
        dragger.startDraggingComponent (this, e);
    }
    juce::TabBarButton::mouseDown (e);
}

void ExtendedTabBarButton::mouseDrag (const juce::MouseEvent& e)
{
    // The dragger needs the offset taken by startDraggingComponent() in mouseDown(), so a drag
    // begun outside the handle moves nothing.
    if (isDragging)
        dragger.dragComponent (this, e, constrainer.get());
}

void ExtendedTabBarButton::mouseUp (const juce::MouseEvent& e)
{
    isDragging = false;
    juce::TabBarButton::mouseUp (e);
}
