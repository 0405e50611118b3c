// Both reverb pages as the reverb module builds them: no master level, the module's accent
// colour, the decay readout of the type the module's reverb applied, the carousel's wrap and a
// reset to the module's own defaults (its reverb starts switched on).
#include "core/PluginProcessor.h"
#include "gui/tabs/ReverbPages.h"
#include "support/ProcessorHarness.h"
#include "support/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class ReverbModulePages : public testing::Test
{
protected:
    float value (const juce::String& id) { return rig.processor->apvts.getRawParameterValue (id)->load(); }

    // Long enough for the reverb to fade out the old type and apply a new one it was asked for.
    void processAWhile()
    {
        juce::AudioBuffer<float> buffer (2, 512);
        for (int block = 0; block < 4; ++block)
        {
            buffer.clear();
            rig.process (buffer);
        }
    }

    ZUVBasePluginAudioProcessor& processor() { return *rig.processor; }

    template <typename Page>
    std::unique_ptr<Page> build()
    {
        auto page = std::make_unique<Page> (processor(), false);
        page->setDarkUI (true);
        root.addAndMakeVisible (*page);
        page->setBounds (0, 0, 160, 469);
        return page;
    }

    ProcessorHarness rig;
    WidgetTestSupport::Root root;
};

} // namespace

// Each type's decay range, as the module's reverb publishes it once it has applied the type:
// the decay knob reads its seconds at both ends and in the middle, on both pages, without a
// master level scaling it.
TEST_F (ReverbModulePages, DecayReadsSecondsOfEachType)
{
    struct Case
    {
        const char* type;
        const char *atZero, *atFull;
    };
    const Case cases[] { { "Spring", "2.1", "6.8" }, { "Room", "0.5", "1.5" }, { "Hall", "1.1", "4.8" },
                         { "Chamber", "1.0", "3.7" }, { "Plate", "0.8", "6.2" } };

    auto simple = build<SimpleTab_4>();
    auto advanced = build<AdvancedTab_4>();
    for (int type = 0; type < (int) std::size (cases); ++type)
    {
        const auto& c = cases[type];
        SCOPED_TRACE (c.type);
        rig.set ("reverbChoices", (float) type);
        processAWhile();
        for (ReverbPage* page : { (ReverbPage*) simple.get(), (ReverbPage*) advanced.get() })
        {
            page->decaySlider.setValue (0.0);
            page->timerCallback();
            EXPECT_EQ (page->decayLAF.getValueText (page->decaySlider), juce::String (c.atZero) + "s");
            page->decaySlider.setValue (100.0);
            page->timerCallback();
            EXPECT_EQ (page->decayLAF.getValueText (page->decaySlider), juce::String (c.atFull) + "s");
        }
    }

    rig.set ("reverbChoices", 1.0f);
    processAWhile();
    simple->decaySlider.setValue (50.0);
    simple->reverbSlider.setValue (37.0);
    simple->timerCallback();
    EXPECT_EQ (simple->decayLAF.getValueText (simple->decaySlider), "1.0s");
    EXPECT_EQ (simple->reverbLAF.getValueText (simple->reverbSlider), "37%");
}

// Every knob look draws at the knob's own value: the module has no master level to scale it by.
TEST_F (ReverbModulePages, KnobsDrawAtFullLevelInTheAccentColour)
{
    auto simple = build<SimpleTab_4>();
    auto advanced = build<AdvancedTab_4>();
    simple->timerCallback();
    advanced->timerCallback();
    for (auto* level : { &simple->reverbLAF.masterLevel, &simple->decayLAF.masterLevel, &advanced->reverbLAF.masterLevel,
                         &advanced->decayLAF.masterLevel, &advanced->duckLAF.masterLevel, &advanced->widthLAF.masterLevel,
                         &advanced->rangeLAF.masterLevel })
        EXPECT_EQ (*level, 1.0f);

    for (ReverbPage* page : { (ReverbPage*) simple.get(), (ReverbPage*) advanced.get() })
    {
        EXPECT_EQ (page->carousel.selectedDotColour, juce::Colour (0xff6ab4f1));
        EXPECT_EQ (page->carousel.nameColour, juce::Colour (0xff6ab4f1));
    }
}

// An arrow steps the carousel and writes the type, wrapping at both ends; a type set by the host
// moves both carousels.
TEST_F (ReverbModulePages, CarouselArrowsWrapAndWriteTheType)
{
    auto simple = build<SimpleTab_4>();
    auto advanced = build<AdvancedTab_4>();
    auto& type = *processor().apvts.getParameter ("reverbChoices");
    WidgetTestSupport::HostView host (type);

    for (ReverbPage* page : { (ReverbPage*) simple.get(), (ReverbPage*) advanced.get() })
    {
        rig.set ("reverbChoices", 0.0f);
        host.values.clear();
        page->carousel.prevButton.click();
        EXPECT_EQ (value ("reverbChoices"), 4.0f) << "previous from Spring is Plate";
        EXPECT_EQ (page->carousel.currentIndex, 4);
        ASSERT_FALSE (host.values.empty()) << "the host heard nothing";
        EXPECT_EQ (host.values.back(), 1.0f);

        page->carousel.nextButton.click();
        EXPECT_EQ (value ("reverbChoices"), 0.0f) << "next from Plate is Spring";
        EXPECT_EQ (page->carousel.currentIndex, 0);
    }

    rig.set ("reverbChoices", 2.0f);
    EXPECT_EQ (simple->carousel.currentIndex, 2);
    EXPECT_EQ (advanced->carousel.currentIndex, 2);
}

// "Yes" returns all eight parameters to the module's defaults, which leave the reverb running;
// "No" changes nothing.
TEST_F (ReverbModulePages, ResetRestoresTheEightDefaults)
{
    const std::pair<const char*, float> moved[] { { "timeBypass", 1 },     { "reverbChoices", 3 },   { "reverbMixParam", 80 },
                                                  { "decayParam", 12 },    { "stereoWidth", 40 },    { "reverbDuck", 33.3f },
                                                  { "reverbLowCut", 250 }, { "reverbHighCut", 4000 } };
    const std::pair<const char*, float> defaults[] { { "timeBypass", 0 },    { "reverbChoices", 0 }, { "reverbMixParam", 50 },
                                                     { "decayParam", 50 },   { "stereoWidth", 100 }, { "reverbDuck", 0 },
                                                     { "reverbLowCut", 20 }, { "reverbHighCut", 11000 } };

    for (const bool useAdvanced : { false, true })
    {
        SCOPED_TRACE (useAdvanced ? "advanced page" : "simple page");
        std::unique_ptr<ReverbPage> page;
        if (useAdvanced)
            page = build<AdvancedTab_4>();
        else
            page = build<SimpleTab_4>();
        std::function<void (int)> answer;
        page->presentDialog = [&] (const juce::String& message, std::function<void (int)> done)
        {
            EXPECT_EQ (message, "Are you sure you want to reset all Reverb\nparameters to their default values?");
            answer = std::move (done);
        };

        for (const auto& [id, v] : moved)
            rig.set (id, v);
        EXPECT_FALSE (page->decaySlider.isEnabled()) << "bypassed: the page's controls rest";

        page->buttonClicked (&page->resetButton);
        page->resetButton.onClick();
        ASSERT_TRUE (answer);
        answer (0);
        for (const auto& [id, v] : moved)
            EXPECT_NEAR (value (id), v, 1e-3f) << "No changed " << id;

        answer = {};
        page->buttonClicked (&page->resetButton);
        page->resetButton.onClick();
        ASSERT_TRUE (answer);
        answer (1);
        for (const auto& [id, v] : defaults)
            EXPECT_FLOAT_EQ (value (id), v) << id;
        EXPECT_FALSE (processor().effect.bypassed.load());
        EXPECT_TRUE (page->decaySlider.isEnabled());
        EXPECT_EQ (page->carousel.currentIndex, 0);
    }
}
