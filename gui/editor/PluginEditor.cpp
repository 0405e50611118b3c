#include "gui/editor/PluginEditor.h"

#include "core/UtilityFunctions.h"
#include "gui/editor/ExtendedTabBarButton.h"
#include "gui/laf/FontHelpers.h"
#include "gui/laf/UiScale.h"
#include "gui/widgets/ConfirmResetDialog.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float meterFloorDb = -60.0f;

bool holdsOption (const DSPOrder& order, DSP_Options::Option option)
{
    return std::find (order.begin(), order.end(), option) != order.end();
}

// The controls of the left column overlap: the link key lies on both strips, the master knob's
// box reaches into the strips and the XY pad. A repaint of one box alone cuts what a neighbour
// draws across the box's edge, and those edge pixels come out unlike a whole paint's. This rides
// on a control's repaint requests (its painting is the control's own) and repaints the
// neighbours its repainted area touches.
class RepaintWithNeighbours : public juce::CachedComponentImage
{
public:
    RepaintWithNeighbours (juce::Component& c, juce::Array<juce::Component*> n) : owner (c), neighbours (std::move (n)) {}

    void paint (juce::Graphics& g) override { owner.paintEntireComponent (g, false); }
    bool invalidateAll() override { return invalidate (owner.getLocalBounds()); }

    bool invalidate (const juce::Rectangle<int>& area) override
    {
        // The repaint spreads from neighbour to neighbour (theirs come back through here), each
        // control reached once.
        static juce::Array<juce::Component*> reached;
        if (reached.contains (&owner))
            return true;
        const auto first = reached.isEmpty();
        reached.add (&owner);
        const auto inParent = area + owner.getPosition();
        for (auto* neighbour : neighbours)
            if (! reached.contains (neighbour) && neighbour->isVisible() && neighbour->getBounds().intersects (inParent))
                neighbour->repaint();
        if (first)
            reached.clearQuick();
        return true;
    }

    void releaseResources() override {}

private:
    juce::Component& owner;
    const juce::Array<juce::Component*> neighbours;
};
} // namespace

ZUVBasePluginAudioProcessorEditor::ZUVBasePluginAudioProcessorEditor (ZUVBasePluginAudioProcessor& p)
    : juce::AudioProcessorEditor (p),
      audioProcessor (p),
      presetPanel (*p.presetManager),
      xyPad (p, xyPadParameterIDs, juce::String ("dragThumb_background_svg"), false, {}, {}),
      tabbedBar (p),
      eqSection (p),
      lastParametersTab (p),
      settingsPanel (p)
{
    setResizable (false, false);
    // The frame covers the whole window: what lies behind it is never painted for it.
    setOpaque (true);
    Ui::setWindowScale (*this, scaleForSizeId (audioProcessor.editorSize.load()));

    addMouseListener (this, true);
    startTimer();

    auto& apvts = audioProcessor.apvts;
    Utility::attachSliders (inputGainAttachment, Params::MainParamIDs::mainInput, inputMeter.gainSlider, apvts);
    Utility::attachSliders (outputGainAttachment, Params::MainParamIDs::mainOutput, outputMeter.gainSlider, apvts);
    Utility::attachSliders (masterLevelAttachment, Params::MainParamIDs::mainLevel, masterLevelSlider, apvts);
    Utility::attachButtons (masterBypassAttachment, Params::MainParamIDs::mainBypass, masterBypassButton, apvts);
    Utility::attachButtons (linkAttachment, Params::MainParamIDs::linkInOutGain, linkButton, apvts);

    addAndMakeVisible (presetPanel);

    const auto channels = std::max (1, audioProcessor.getTotalNumInputChannels());
    const auto samples = std::max (1, audioProcessor.getBlockSize());
    for (auto* buffer : { &inputMeterBuffer, &outputMeterBuffer })
    {
        buffer->setSize (channels, samples);
        buffer->clear();
    }

    makerLogo = artwork->getDrawable ("zuvLogoSVG_svg");
    productLogo = artwork->getDrawable ("plugin_name_logo_svg");
    for (auto* logo : { makerLogo.get(), productLogo.get() })
        if (logo != nullptr)
        {
            logo->setInterceptsMouseClicks (false, false);
            addAndMakeVisible (*logo);
        }

    addAndMakeVisible (settingsButton);
    settingsButton.addListener (this);
    settingsButton.setLookAndFeel (&cogWheelLAF);
    masterBypassButton.setLookAndFeel (&mainButtonLAF);
    resetAllButton.setLookAndFeel (&resetAllButtonLAF);
    linkButton.setLookAndFeel (&linkButtonLAF);

    for (auto* button : { static_cast<juce::Button*> (&masterBypassButton), static_cast<juce::Button*> (&resetAllButton),
                          static_cast<juce::Button*> (&linkButton) })
    {
        addAndMakeVisible (*button);
        button->addListener (this);
    }
    for (auto* button : { static_cast<juce::Button*> (&settingsPanel.darkThemeButton),
                          static_cast<juce::Button*> (&settingsPanel.showTooltipsButton),
                          static_cast<juce::Button*> (&presetPanel.previousButton),
                          static_cast<juce::Button*> (&presetPanel.nextButton) })
        button->addListener (this);

    addAndMakeVisible (masterLevelSlider);
    masterLevelSlider.setName ("MASTER");
    masterLevelSlider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    masterLevelSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    masterLevelSlider.setLookAndFeel (&masterSliderLAF);
    // The knob is the master level itself, so its look's level never moves: opening the window
    // is no change of it and shows the name, not a value.
    masterSliderLAF.lastShownLevel = masterSliderLAF.masterLevel;
    masterLevelSlider.setMouseDragSensitivity (500);
    inputMeter.gainSlider.addListener (this);
    outputMeter.gainSlider.addListener (this);

    addAndMakeVisible (xyPad);
    xyPad.showLabels = false;
    for (auto& thumb : xyPad.thumbs)
    {
        thumb->outerTopColour = juce::Colour (0x66f06b1f);
        thumb->outerBottomColour = juce::Colour (0x4cf06b1f);
        thumb->innerTopColour = juce::Colour (0xfff06b1f);
        thumb->innerBottomColour = juce::Colour (0xfff06b1f);
        thumb->repaint();
    }

    inputMeter.gainSlider.setHelpText ("Controls the volume of the input signal.");
    outputMeter.gainSlider.setHelpText ("Controls the volume of the output signal.");
    masterLevelSlider.setHelpText ("Controls the Values of most of the parameters of the plugin from zero to whatever "
                                   "value the parameter is currently set to. Use it to quickly dial in the sound you want.");
    masterBypassButton.setHelpText ("Turns the entire plugin on or off.");
    linkButton.setHelpText ("Links the input and output sliders. When enabled, the output slider will be set to the "
                            "negative of the input slider to maintain the same output gain.");
    resetAllButton.setHelpText ("Reset the plugin to its Default Settings.");
    presetPanel.undoButton.setHelpText ("Undo the last parameter change.");
    presetPanel.redoButton.setHelpText ("Redo the last parameter change.");
    presetPanel.previousButton.setHelpText ("Load the previous preset.");
    presetPanel.nextButton.setHelpText ("Load the next preset.");
    presetPanel.saveButton.setHelpText ("Save the current settings as a preset.");
    if (! xyPad.thumbs.empty())
        xyPad.thumbs.front()->setHelpText ("Vertical Movement controls how old the signal feels. Horizontal Movement "
                                           "controls the width (Center is 100% width, left is Mono, right is 200% width).");

    // The meter strips spread to the small link key only; their bars, which move on every tick
    // while audio plays, lie clear of every neighbour.
    masterLevelSlider.setCachedComponentImage (new RepaintWithNeighbours (masterLevelSlider, { &xyPad, &inputMeter, &outputMeter, &linkButton }));
    xyPad.setCachedComponentImage (new RepaintWithNeighbours (xyPad, { &masterLevelSlider }));
    linkButton.setCachedComponentImage (new RepaintWithNeighbours (linkButton, { &inputMeter, &outputMeter }));
    for (auto* strip : { &inputMeter, &outputMeter })
        strip->setCachedComponentImage (new RepaintWithNeighbours (*strip, { &linkButton }));

    addAndMakeVisible (tabbedBar);
    tabbedBar.listeners.add (this);
    addAndMakeVisible (inputMeter);
    addAndMakeVisible (outputMeter);
    addAndMakeVisible (eqSection);
    addAndMakeVisible (lastParametersTab);

    settingsPanel.darkThemeButton.setToggleState (audioProcessor.isShowingLightMode.load(), juce::dontSendNotification);
    presetPanel.undoButton.onClick = [this] { audioProcessor.undoManager.undo(); };
    presetPanel.redoButton.onClick = [this] { audioProcessor.undoManager.redo(); };

    resetAllParameters();

    // Every instance opens with the order its audio runs, also one never saved or restored:
    // the message thread's copy of the order is always there, so the bar is never empty.
    addTabsFromDSPOrder (audioProcessor.dspOrder);
    editorOrder = audioProcessor.dspOrder;
    hasExtraProcessor = holdsOption (editorOrder, DSP_Options::ExtraEffects);

    // Bound once the columns exist, so the stored "Selected Tab" picks its column right away
    // and the clearing and refilling above did not overwrite it.
    if (audioProcessor.selectedTabParam != nullptr)
    {
        selectedTabAttachment = std::make_unique<juce::ParameterAttachment> (
            *audioProcessor.selectedTabParam, [this] (float v) { onSelectedTabParameter (v); }, nullptr);
        selectedTabAttachment->sendInitialUpdate();
    }

    // Added last, so it lies above everything it covers when shown.
    addChildComponent (settingsPanel);
    settingsPanel.showTooltipsButton.setToggleState (audioProcessor.showToolTips.load(), juce::dontSendNotification);

    descriptionFont = Utility::getInterFont();
    setGuiState();
    setDarkUI (audioProcessor.isShowingLightMode.load());
    calculateInitialScaleOnConstruction();
}

ZUVBasePluginAudioProcessorEditor::~ZUVBasePluginAudioProcessorEditor()
{
    stopTimer();
    // The neighbours a repaint spreads to go one by one from here on.
    for (auto* c : std::initializer_list<juce::Component*> { &masterLevelSlider, &xyPad, &linkButton, &inputMeter, &outputMeter })
        c->setCachedComponentImage (nullptr);
    tabbedBar.listeners.remove (this);
    for (auto* button : { static_cast<juce::Button*> (&masterBypassButton), static_cast<juce::Button*> (&resetAllButton),
                          static_cast<juce::Button*> (&linkButton), static_cast<juce::Button*> (&settingsButton) })
    {
        button->removeListener (this);
        button->setLookAndFeel (nullptr);
    }
    for (auto* button : { static_cast<juce::Button*> (&settingsPanel.darkThemeButton),
                          static_cast<juce::Button*> (&settingsPanel.showTooltipsButton),
                          static_cast<juce::Button*> (&presetPanel.previousButton),
                          static_cast<juce::Button*> (&presetPanel.nextButton) })
        button->removeListener (this);
    inputMeter.gainSlider.removeListener (this);
    outputMeter.gainSlider.removeListener (this);
    masterLevelSlider.setLookAndFeel (nullptr);
    // The open question goes first: its late answer then finds this window gone.
    resetAlertWindow.reset();
    selectedTabAttachment.reset();
}

float ZUVBasePluginAudioProcessorEditor::scaleForSizeId (float sizeId) noexcept
{
    constexpr float scales[] { 0.8f, 0.9f, 1.0f, 1.1f, 1.2f, 1.5f, 2.0f };
    for (int id = 1; id <= 7; ++id)
        if (sizeId == (float) id)
            return scales[id - 1];
    return 1.0f;
}

bool ZUVBasePluginAudioProcessorEditor::fitsDisplay (float scale, juce::Rectangle<int> displayArea) noexcept
{
    return displayArea.isEmpty()
           || ((int) ((float) designWidth * scale) <= displayArea.getWidth()
               && (int) ((float) designHeight * scale) <= displayArea.getHeight());
}

float ZUVBasePluginAudioProcessorEditor::fittedScale (float chosenScale, juce::Rectangle<int> displayArea) noexcept
{
    const auto fits = [displayArea] (float s) { return fitsDisplay (s, displayArea); };
    if (fits (chosenScale))
        return chosenScale;

    // The largest of the offered sizes that fits; the smallest when none does.
    auto best = scaleForSizeId (1.0f);
    for (int id = 1; id <= 7; ++id)
        if (const auto s = scaleForSizeId ((float) id); s < chosenScale && fits (s))
            best = juce::jmax (best, s);
    return best;
}

juce::Rectangle<int> ZUVBasePluginAudioProcessorEditor::displayAreaOf (const juce::Component& window)
{
    // The display the window is on; before a host has put it on screen, the main display,
    // where hosts and the standalone open their windows.
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto* display = window.getTopLevelComponent()->isOnDesktop()
                              ? displays.getDisplayForRect (window.getScreenBounds())
                              : displays.getPrimaryDisplay();
    return display != nullptr ? display->userArea : juce::Rectangle<int>();
}

juce::Rectangle<int> ZUVBasePluginAudioProcessorEditor::designBox (Place place) noexcept
{
    switch (place)
    {
        case Place::makerLogo:         return { 18, 12, 64, 21 };
        case Place::productLogo:       return { 1149, 9, 175, 28 };
        case Place::presetBar:         return { 485, 10, 367, 27 };
        case Place::eqSection:         return { 193, 532, 953, 90 };
        case Place::tabBar:            return { 193, 60, 952, 469 };
        case Place::inputMeter:        return { 25, 70, 62, 250 };
        case Place::outputMeter:       return { 107, 70, 62, 250 };
        case Place::link:              return { 84, 185, 27, 47 };
        case Place::masterLevel:       return { 42, 309, 116, 186 };
        case Place::xyPad:             return { 26, 473, 145, 91 };
        case Place::masterBypass:      return { 26, 582, 145, 72 };
        case Place::lastParametersTab: return { 1157, 55, 167, 581 };
        case Place::resetAll:          return { 10, 642, 100, 30 };
        case Place::settingsButton:    return { 1250, 646, 87, 27 };
    }
    return {};
}

juce::Rectangle<int> ZUVBasePluginAudioProcessorEditor::boundsOf (Place place) const
{
    const auto box = designBox (place);
    return Utility::getFigmaPosition (Ui::scaleOf (*this), getLocalBounds(), box.getY(), box.getWidth(),
                                      box.getHeight(), box.getX());
}

juce::Rectangle<int> ZUVBasePluginAudioProcessorEditor::settingsPanelBounds() const
{
    const auto s = Ui::scaleOf (*this);
    return { (int) ((float) getWidth() - 177.0f * s), (int) ((float) getHeight() - 184.0f * s), (int) (171.0f * s),
             (int) (145.0f * s) };
}

juce::Rectangle<int> ZUVBasePluginAudioProcessorEditor::descriptionLineBounds() const
{
    const auto s = Ui::scaleOf (*this);
    return Utility::getFigmaFloatPosition (s, getLocalBounds().toFloat(), 642.0f, (float) getWidth() / s, 28.0f, 0.0f)
        .getSmallestIntegerContainer();
}

void ZUVBasePluginAudioProcessorEditor::resized()
{
    for (auto [logo, place] : { std::pair { makerLogo.get(), Place::makerLogo },
                                std::pair { productLogo.get(), Place::productLogo } })
        if (logo != nullptr)
            logo->setTransformToFit (boundsOf (place).toFloat(), juce::RectanglePlacement::centred);

    tabbedBar.setBounds (boundsOf (Place::tabBar));
    inputMeter.setBounds (boundsOf (Place::inputMeter));
    outputMeter.setBounds (boundsOf (Place::outputMeter));
    linkButton.setBounds (boundsOf (Place::link));
    masterLevelSlider.setBounds (boundsOf (Place::masterLevel));
    xyPad.setBounds (boundsOf (Place::xyPad));
    masterBypassButton.setBounds (boundsOf (Place::masterBypass));
    resetAllButton.setBounds (boundsOf (Place::resetAll));
    settingsButton.setBounds (boundsOf (Place::settingsButton));
    presetPanel.setBounds (boundsOf (Place::presetBar));
    eqSection.setBounds (boundsOf (Place::eqSection));
    lastParametersTab.setBounds (boundsOf (Place::lastParametersTab));
    settingsPanel.setBounds (settingsPanelBounds());
}

void ZUVBasePluginAudioProcessorEditor::paint (juce::Graphics& g)
{
    const auto s = Ui::scaleOf (*this);

    // Every child that repaints has the frame painted under it again: it is a copy of a picture
    // made once per size, not a fresh fill. A display with more device pixels than logical ones
    // gets it drawn directly, so it stays sharp.
    if (juce::approximatelyEqual (g.getInternalContext().getPhysicalPixelScaleFactor(), 1.0f))
    {
        if (frameLayer.getWidth() != getWidth() || frameLayer.getHeight() != getHeight() || frameLayerScale != s)
        {
            // Opaque (the frame fills the window first): copied under a repaint, not blended.
            frameLayer = juce::Image (juce::Image::RGB, std::max (1, getWidth()), std::max (1, getHeight()), true);
            frameLayerScale = s;
            juce::Graphics layer (frameLayer);
            paintFrame (layer);
        }
        g.drawImageAt (frameLayer, 0, 0);
    }
    else
    {
        paintFrame (g);
    }

    if (audioProcessor.showToolTips.load() && descriptionText.isNotEmpty())
    {
        g.setColour (juce::Colour (0xff717d8a));
        auto font = descriptionFont;
        FontHelpers::setPointHeight (font, 12.0f * s);
        g.setFont (font);
        g.drawFittedText (descriptionText, descriptionLineBounds(), juce::Justification::centred, 1, 1.0f);
    }
}

void ZUVBasePluginAudioProcessorEditor::paintFrame (juce::Graphics& g) const
{
    const auto s = Ui::scaleOf (*this);
    const auto area = getLocalBounds().toFloat();
    g.fillAll (juce::Colour (0xff0e0f0f));

    const auto frame = Utility::getFigmaFloatPosition (s, area, 45.0f, 1327.0f, 590.0f, 5.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff373e45), frame.getCentreX(), frame.getY(),
                                             juce::Colour (0xff1d2024), frame.getCentreX(), frame.getBottom(), false));
    g.fillRoundedRectangle (frame, 16.0f);

    const auto inner = Utility::getFigmaFloatPosition (s, area, 55.0f, 963.0f, 572.0f, 188.0f).reduced (s);
    g.setColour (juce::Colour (0xff14171a));
    g.fillRoundedRectangle (inner, 21.0f * s);
}

void ZUVBasePluginAudioProcessorEditor::calculateInitialScaleOnConstruction()
{
    applySize (audioProcessor.editorSize.load());
}

void ZUVBasePluginAudioProcessorEditor::applySize (float sizeId)
{
    // The scale belongs to this window only: the desktop's global factor is shared by every
    // instance in the host process, so one instance's size choice would resize the others.
    const auto area = displayAreaFor (*this);
    const auto s = fittedScale (scaleForSizeId (sizeId), area);
    const auto scaleChanged = ! juce::approximatelyEqual (Ui::scaleOf (*this), s);
    Ui::setWindowScale (*this, s);
    const auto w = (int) ((float) designWidth * s), h = (int) ((float) designHeight * s);
    lastAppliedSize = sizeId;

    if (getWidth() == w && getHeight() == h)
    {
        if (scaleChanged)
        {
            resized();
            repaint();
        }
    }
    else
    {
        setSize (w, h);
    }

    // The stored choice stays as the user made it, so a larger display gets it; the box names
    // what the window shows.
    int shownId = 0;
    for (int id = 1; id <= AdvancedSettingsTab::numSizes; ++id)
        if (scaleForSizeId ((float) id) == s)
            shownId = id;
    settingsPanel.showAppliedSize (shownId, [area] (int id) { return fitsDisplay (scaleForSizeId ((float) id), area); });
    if (onSizeApplied)
        onSizeApplied ((int) sizeId);
}

void ZUVBasePluginAudioProcessorEditor::paintOverChildren (juce::Graphics&) { refresh.windowPainted(); }

void ZUVBasePluginAudioProcessorEditor::timerCallback()
{
    if (lastAppliedSize != audioProcessor.editorSize.load())
        applySize (audioProcessor.editorSize.load());

    feedMeters();
    followOrders();

    for (int i = 0; i < tabbedBar.getNumTabs(); ++i)
        if (auto* column = dynamic_cast<ExtendedTabBarButton*> (tabbedBar.getTabButton (i)))
            column->followPageFlag();

    // Tooltips switched off (or on) take the description line with them.
    if (const auto shown = audioProcessor.showToolTips.load() ? descriptionText : juce::String(); shown != descriptionDrawn)
    {
        descriptionDrawn = shown;
        repaint (descriptionLineBounds());
    }
}

void ZUVBasePluginAudioProcessorEditor::feedMeters()
{
    const auto sampleRate = audioProcessor.getSampleRate();
    if (sampleRate != meterSampleRate)
    {
        meterSampleRate = sampleRate;
        inputMeter.setDecayForSampleRate (sampleRate);
        outputMeter.setDecayForSampleRate (sampleRate);
    }

    const auto channels = audioProcessor.getMainBusNumInputChannels();
    Utility::calculateMeterValues (audioProcessor.inputMeterFifo, inputMeterBuffer, channels, inputLevelLeft,
                                   inputLevelRight);
    Utility::calculateMeterValues (audioProcessor.outputMeterFifo, outputMeterBuffer, channels, outputLevelLeft,
                                   outputLevelRight);

    if (masterBypassButton.getToggleState())
        inputLevelLeft = inputLevelRight = outputLevelLeft = outputLevelRight = meterFloorDb;

    // A strip at rest is left alone, so an idle window repaints nothing for its meters.
    const auto feed = [] (LinearDualMeterWithSlider& strip, float left, float right)
    {
        const auto atRest = [] (const Gui::LinearGainMeter& m)
        { return m.smoothedLevel <= meterFloorDb && m.peakLevel <= meterFloorDb; };

        if (left <= meterFloorDb && right <= meterFloorDb && atRest (strip.leftMeter) && atRest (strip.rightMeter))
            return;

        strip.pushLevels (left, right);
        // The peak readout is the only text a level changes; its label repaints itself alone.
        strip.readoutLabel.setText (strip.readoutText(), juce::dontSendNotification);
    };
    feed (inputMeter, inputLevelLeft, inputLevelRight);
    feed (outputMeter, outputLevelLeft, outputLevelRight);
}

void ZUVBasePluginAudioProcessorEditor::followOrders()
{
    // A preset's order: the load already handed it over and wrote the message thread's copy.
    // What is left here may be older than a restore made since (the window closed in between),
    // so it is only drained, never applied.
    if (auto* manager = audioProcessor.presetManager.get(); manager != nullptr
                                                             && manager->presetOrderFifo.getNumAvailableForReading() > 0)
    {
        DSPOrder pulled;
        pulled.reserve (DSP_Options::maxOrderLength);
        while (manager->presetOrderFifo.pull (pulled)) {}
    }

    // The audio thread's echoes only say that an order was taken. What the columns show is the
    // message thread's own copy, which every drag, preset load, restore and reset writes, so it
    // is current even while the host runs no audio.
    if (audioProcessor.orderToEditorFifo.getNumAvailableForReading() > 0)
    {
        DSPOrder echo;
        echo.reserve (DSP_Options::maxOrderLength);
        while (audioProcessor.orderToEditorFifo.pull (echo)) {}
    }

    if (audioProcessor.dspOrder == editorOrder)
        return;

    const DSPOrder order = audioProcessor.dspOrder;
    addTabsFromDSPOrder (order);
    editorOrder = order;
    hasExtraProcessor = holdsOption (order, DSP_Options::ExtraEffects);
    audioProcessor.hasExtraProcessor = hasExtraProcessor;

    if (auto* param = audioProcessor.selectedTabParam)
        if (param->get() >= tabbedBar.getNumTabs() && selectedTabAttachment != nullptr)
            selectedTabAttachment->setValueAsCompleteGesture (0.0f);
}

void ZUVBasePluginAudioProcessorEditor::addTabsFromDSPOrder (DSPOrder order)
{
    tabbedBar.clearAllTabs();
    for (auto option : order)
        tabbedBar.addTab (DSP_Options::getTabName (option), juce::Colours::white, -1);

    // The audio thread already runs an order equal to the message thread's copy; only a new one
    // is handed over, so rebuilding costs no ring slot.
    if (order != audioProcessor.dspOrder && ! audioProcessor.setOrderFromMessageThread (order))
        editorOrder.clear(); // not handed over: the next tick shows the order that runs
}

void ZUVBasePluginAudioProcessorEditor::onSelectedTabParameter (float value)
{
    const auto index = (int) value;
    const auto numTabs = tabbedBar.getNumTabs();
    if (index >= 0 && index < numTabs)
    {
        tabbedBar.setCurrentTabIndex (index);
    }
    else if (numTabs > 0)
    {
        tabbedBar.setCurrentTabIndex (0);
        if (selectedTabAttachment != nullptr)
            selectedTabAttachment->setValueAsCompleteGesture (0.0f);
    }
}

void ZUVBasePluginAudioProcessorEditor::selectedTabChanged (int newCurrentTabIndex)
{
    if (selectedTabAttachment != nullptr)
        selectedTabAttachment->setValueAsCompleteGesture ((float) newCurrentTabIndex);
}

void ZUVBasePluginAudioProcessorEditor::tabOrderChanged (DSPOrder newOrder)
{
    // The dropped order is what the message thread now asks for: it is saved, shown and
    // compared from here on, with or without audio running.
    if (newOrder == audioProcessor.dspOrder || audioProcessor.setOrderFromMessageThread (newOrder))
    {
        editorOrder = newOrder;
        return;
    }

    // The ring towards a long-stopped audio thread is full: the order cannot be handed over, so
    // the columns go back to the order that runs and is saved, at the next tick.
    editorOrder.clear();
}

void ZUVBasePluginAudioProcessorEditor::tabDragStateChanged() { tabbedBar.repaint(); }

void ZUVBasePluginAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    setGuiState();
    audioProcessor.showToolTips = settingsPanel.showTooltipsButton.getToggleState();

    if (button == &settingsButton)
    {
        settingsPanel.setVisible (! settingsPanel.isVisible());
    }
    else if (button == &settingsPanel.darkThemeButton)
    {
        audioProcessor.isShowingLightMode = settingsPanel.darkThemeButton.getToggleState();
        setDarkUI (audioProcessor.isShowingLightMode.load());
    }

    if (button == &linkButton && linkButton.getToggleState())
    {
        outputMeter.gainSlider.setValue (-inputMeter.gainSlider.getValue(), juce::sendNotificationAsync);
        inputMeter.gainSlider.setValue (-outputMeter.gainSlider.getValue(), juce::sendNotificationAsync);
    }
}

void ZUVBasePluginAudioProcessorEditor::sliderValueChanged (juce::Slider* slider)
{
    if (! linkButton.getToggleState())
        return;

    if (slider == &inputMeter.gainSlider)
        outputMeter.gainSlider.setValue (-inputMeter.gainSlider.getValue(), juce::sendNotificationAsync);
    else if (slider == &outputMeter.gainSlider)
        inputMeter.gainSlider.setValue (-outputMeter.gainSlider.getValue(), juce::sendNotificationAsync);
}

void ZUVBasePluginAudioProcessorEditor::setGuiState()
{
    const auto enabled = ! masterBypassButton.getToggleState();
    for (auto* c : std::initializer_list<juce::Component*> { &resetAllButton, &linkButton, &masterLevelSlider,
                                                             &inputMeter, &outputMeter, &presetPanel, &tabbedBar,
                                                             &xyPad, &eqSection, &lastParametersTab })
    {
        // Labels and pages dim with their parent without repainting themselves.
        if (c->isEnabled() != enabled)
        {
            c->setEnabled (enabled);
            c->repaint();
        }
    }
    masterBypassButton.setEnabled (true);
}

void ZUVBasePluginAudioProcessorEditor::setDarkUI (bool dark)
{
    masterSliderLAF.setDarkUI (true);
    for (int i = 0; i < tabbedBar.getNumTabs(); ++i)
        if (auto* column = dynamic_cast<ExtendedTabBarButton*> (tabbedBar.getTabButton (i)))
            column->setDarkUI (dark);

    // The frame around the pages is always drawn dark, the meters with it.
    inputMeter.setDarkUI (true);
    outputMeter.setDarkUI (true);
    repaint();
}

juce::String ZUVBasePluginAudioProcessorEditor::descriptionFor (const juce::Component* c)
{
    // The pointer is often over a part of a control (a combo box's text, a slider's text box):
    // the control it belongs to describes it.
    for (; c != nullptr; c = c->getParentComponent())
        if (dynamic_cast<const juce::Slider*> (c) != nullptr || dynamic_cast<const juce::Button*> (c) != nullptr
            || dynamic_cast<const juce::ComboBox*> (c) != nullptr || dynamic_cast<const Thumb*> (c) != nullptr)
            return c->getHelpText();
    return {};
}

void ZUVBasePluginAudioProcessorEditor::mouseDown (const juce::MouseEvent& event)
{
    // The cog's own click toggles the panel; hiding it here first would reopen it at once.
    if (! settingsPanel.isVisible() || settingsButton.isDown())
        return;

    if (event.eventComponent == &settingsPanel || settingsPanel.isParentOf (event.eventComponent))
        return;

    const auto position = event.getEventRelativeTo (this).getPosition();
    if (! getLocalArea (&settingsPanel, settingsPanel.getLocalBounds()).contains (position))
        settingsPanel.setVisible (false);
}

void ZUVBasePluginAudioProcessorEditor::mouseEnter (const juce::MouseEvent&)
{
    if (! audioProcessor.showToolTips.load())
        return;

    const auto text = descriptionFor (juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse());
    if (text != descriptionText)
    {
        descriptionText = text;
        repaint (descriptionLineBounds());
    }
}

void ZUVBasePluginAudioProcessorEditor::resetAllParameters()
{
    resetAllButton.onClick = [this, parameters = audioProcessor.getParameters()]
    {
        ConfirmReset::open (*this, resetAlertWindow, &alertWindowLAF,
                            "Are you sure you want to reset all Parameters to their default values?",
                            [this, parameters]
                            {
                                for (auto* parameter : parameters)
                                {
                                    parameter->beginChangeGesture();
                                    parameter->setValueNotifyingHost (parameter->getDefaultValue());
                                    parameter->endChangeGesture();
                                }

                                auto& root = audioProcessor.apvts.state;
                                for (auto [name, flag] : { std::pair { "modulationUIState", &audioProcessor.modulationUIState },
                                                           std::pair { "distUIState", &audioProcessor.distUIState },
                                                           std::pair { "reverbUIState", &audioProcessor.reverbUIState },
                                                           std::pair { "noiseUIState", &audioProcessor.noiseUIState } })
                                {
                                    if (root.hasProperty (name))
                                        root.setProperty (name, true, nullptr);
                                    flag->store (true);
                                }

                                // Compared with the message thread's own order, so a drag not yet
                                // taken by a stopped host is reset too; the timer rebuilds the columns.
                                if (audioProcessor.dspOrder != defaultOrder
                                    && audioProcessor.setOrderFromMessageThread (defaultOrder))
                                {
                                    root.setProperty ("dspOrder", juce::VariantConverter<DSPOrder>::toVar (defaultOrder),
                                                      nullptr);
                                    audioProcessor.hasExtraProcessor = false;
                                }

                                // The defaults are no preset: the bar must not name the one
                                // that was loaded before.
                                audioProcessor.presetManager->currentPreset.setValue (juce::String());
                                presetPanel.loadPresetList();
                                repaint();
                            });
    };
}
