// Every page, driven through a user's and a host's changes, keeps the picture a fresh paint
// gives after every tick, and paints nothing once it rests.
#include "gui/tabs/HalfTimePage.h"
#include "gui/tabs/ModulationPages.h"
#include "gui/tabs/NoisePages.h"
#include "gui/tabs/ResamplingPage.h"
#include "gui/tabs/ReverbPages.h"
#include "gui/tabs/SaturationPages.h"
#include "support/PictureSteps.h"
#include "support/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
struct PageCase
{
    const char* name;
    const char* bypassId;
    const char* knobId;
    std::function<std::unique_ptr<EffectPage> (ZUVBasePluginAudioProcessor&)> make;
};

template <typename Page>
std::function<std::unique_ptr<EffectPage> (ZUVBasePluginAudioProcessor&)> maker()
{
    return [] (ZUVBasePluginAudioProcessor& processor) { return std::make_unique<Page> (processor, true); };
}

const PageCase pageCases[] {
    { "SimpleTab_1", "noiseBypassParam", "tab1_level", maker<SimpleTab_1>() },
    { "AdvancedTab_1", "noiseBypassParam", "tab1_level", maker<AdvancedTab_1>() },
    { "SimpleTab_2", "wobbleBypass", "wobbleCombinedLevel", maker<SimpleTab_2>() },
    { "AdvancedTab_2", "wobbleBypass", "wobbleCombinedLevel", maker<AdvancedTab_2>() },
    { "SimpleTab_3", "distBypass", "distDrive", maker<SimpleTab_3>() },
    { "AdvancedTab_3", "distBypass", "distDrive", maker<AdvancedTab_3>() },
    { "SimpleTab_4", "timeBypass", "reverbMixParam", maker<SimpleTab_4>() },
    { "AdvancedTab_4", "timeBypass", "reverbMixParam", maker<AdvancedTab_4>() },
    { "SimpleTab_5", "timeStretch_bypass", "timeStretch_mix", maker<SimpleTab_5>() },
    { "SimpleTab_6", "resampleBypass", "resampleSmooth", maker<SimpleTab_6>() },
};
} // namespace

TEST (PagePictures, EveryPageKeepsItsFreshPictureThroughEveryChangeAndRests)
{
    ZUVBasePluginAudioProcessor processor;
    for (const auto& c : pageCases)
    {
        SCOPED_TRACE (c.name);
        auto* knob = processor.apvts.getParameter (c.knobId);
        auto* bypass = processor.apvts.getParameter (c.bypassId);
        ASSERT_NE (knob, nullptr);
        ASSERT_NE (bypass, nullptr);

        WidgetTestSupport::Root root;
        root.setSize (158, 469);
        auto page = c.make (processor);
        page->setDarkUI (true);
        root.addAndMakeVisible (*page);
        page->setBounds (root.getLocalBounds());

        PictureSteps::PageSurroundings around;
        around.shownPage = [&page]() -> EffectPage& { return *page; };
        around.setTheme = [&page] (bool dark) { page->setDarkUI (dark); };
        around.setScale = [&root, &page] (float s) {
            Ui::setWindowScale (root, s);
            root.setSize ((int) (158 * s), (int) (469 * s));
            page->setBounds (root.getLocalBounds());
        };
        PictureSteps::expectIdenticalPictures (root, PictureSteps::pageSteps (processor, *knob, *bypass, around));
    }
}
