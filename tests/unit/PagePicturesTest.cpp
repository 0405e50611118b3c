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

#include <map>

namespace
{
// One row per page under test: the name that labels a failure, the IDs of the two parameters that
// get driven, and a factory for the page. The IDs are looked up at run time, so a misspelt one
// compiles and only shows up as a null parameter in the test.
struct PageCase
{
    const char* name;
    const char* bypassId;
    const char* knobId;
    std::function<std::unique_ptr<EffectPage> (ZUVBasePluginAudioProcessor&)> make;
};

// Turns a page type into a plain callable, so pages of different classes can sit in one table and
// be handled through EffectPage. Nothing is built until the callable is given a processor, so
// filling the table at program start creates no widgets.
template <typename Page>
std::function<std::unique_ptr<EffectPage> (ZUVBasePluginAudioProcessor&)> maker()
{
    return [] (ZUVBasePluginAudioProcessor& processor) { return std::make_unique<Page> (processor, true); };
}

// Simple and advanced rows with the same number share their two parameters and differ only in the
// page built. A new page is covered by adding a row here.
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
    // One processor serves every row, so any parameter value left behind by one page's steps is
    // what the next page starts with.
    ZUVBasePluginAudioProcessor processor;
    for (const auto& c : pageCases)
    {
        SCOPED_TRACE (c.name);
        auto* knob = processor.apvts.getParameter (c.knobId);
        auto* bypass = processor.apvts.getParameter (c.bypassId);
        // Both pointers are dereferenced below. A failed assertion leaves the whole test, so the
        // rows after a bad ID are not run.
        ASSERT_NE (knob, nullptr);
        ASSERT_NE (bypass, nullptr);

        // Root is declared before the page and so outlives it. The page stays owned by its
        // unique_ptr, as addAndMakeVisible with a reference takes no ownership.
        WidgetTestSupport::Root root;
        root.setSize (158, 469);
        auto page = c.make (processor);
        page->setDarkUI (true);
        root.addAndMakeVisible (*page);
        page->setBounds (root.getLocalBounds());

        // These callbacks hold references to the locals root and page, so they are valid only
        // within this pass of the loop.
        PictureSteps::PageSurroundings around;
        around.shownPage = [&page]() -> EffectPage& { return *page; };
        around.setTheme = [&page] (bool dark) { page->setDarkUI (dark); };
        around.setScale = [&root, &page] (float s) {
            Ui::setWindowScale (root, s);
            // The size is cut to whole pixels: at a scale of 1.5, 158 x 469 becomes 237 x 703.
            // Root is resized first because the page then copies its bounds.
            root.setSize ((int) (158 * s), (int) (469 * s));
            page->setBounds (root.getLocalBounds());
        };
        PictureSteps::expectIdenticalPictures (root, PictureSteps::pageSteps (processor, *knob, *bypass, around));
    }
}

// While the host plays, the reverse switch's marks light one after another and only the marks
// that changed are repainted: the kept picture must stay the fresh one through the sweep, the
// switch turned over and back, bypass, and the transport stopping.
TEST (PagePictures, TheReverseSweepKeepsItsFreshPicture)
{
    ZUVBasePluginAudioProcessor processor;
    for (const auto scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE ("scale " + juce::String (scale));
        WidgetTestSupport::Root root;
        root.setSize (158, 469);
        SimpleTab_5 page (processor, true);
        page.setDarkUI (true);
        root.addAndMakeVisible (page);
        page.setBounds (root.getLocalBounds());
        PictureIdentity::Watch watch (root, scale);

        auto& reverse = *processor.apvts.getParameter ("timeStretch_reverse");
        auto& bypass = *processor.apvts.getParameter ("timeStretch_bypass");
        // Advances the given number of ticks and compares after each one, so a picture that is
        // wrong for a single tick is still caught. A failed assertion returns from this lambda
        // only, and the later phases still run.
        const auto run = [&] (const char* what, int ticks) {
            SCOPED_TRACE (what);
            for (int i = 0; i < ticks; ++i)
            {
                watch.tick();
                ASSERT_TRUE (watch.matchesFreshPicture()) << "tick " << i;
            }
        };

        PictureSteps::setNormalised (bypass, 0.0f);
        processor.isPlaying = true;
        // Three ticks more than the fade's step count take the run past the end of the fade.
        run ("the sweep starts and the display fades in", FadeCounter::steps + 3);
        // Without this the loop below could pass with no sweep running, since an unchanged page
        // also matches its fresh picture.
        ASSERT_TRUE (page.reverseLAF.animating);

        // Over a third of the sweep's period (each tick is one real 16 ms tick or more).
        const auto button = page.reverseButton.getBoundsInParent();
        // At 16 ms or more a tick, 45 ticks last at least 720 ms.
        for (int i = 0; i < 45; ++i)
        {
            watch.tick();
            ASSERT_TRUE (watch.matchesFreshPicture()) << "sweeping, tick " << i;
            // The limit applies to each rectangle, not to their sum. For a 40 x 20 button, each
            // must stay under 400 pixels.
            for (const auto& r : watch.lastRepainted())
                EXPECT_LT (r.getWidth() * r.getHeight(), button.getWidth() * button.getHeight() / 2)
                    << "the whole switch repainted for its marks, tick " << i;
        }

        PictureSteps::setNormalised (reverse, 1.0f);
        run ("reversed", 20);
        PictureSteps::setNormalised (reverse, 0.0f);
        run ("forward again", 5);
        PictureSteps::setNormalised (bypass, 1.0f);
        run ("bypassed", FadeCounter::steps + 3);
        PictureSteps::setNormalised (bypass, 0.0f);
        run ("on again", FadeCounter::steps + 3);
        processor.isPlaying = false;
        run ("stopped", FadeCounter::steps + 3);
        // The earlier runs compare pictures only. This further tick, after the fade has ended,
        // checks that nothing is still asking to be repainted.
        watch.tick();
        EXPECT_TRUE (watch.matchesFreshPicture());
        EXPECT_TRUE (watch.lastRepainted().isEmpty()) << "at rest: " << watch.lastRepainted().getBounds().toString();
    }
}

// The stereo switch's rings: the theme's one colour, drawn whole while on and at alpha 0xcc
// while off or bypassed, so the off ring stays readable on the light card.
TEST (PagePictures, TheStereoSwitchDrawsTheThemesRingColour)
{
    ZUVBasePluginAudioProcessor processor;
    auto& stereo = *processor.apvts.getParameter ("wobbleStereoParam");
    auto& bypass = *processor.apvts.getParameter ("wobbleBypass");
    for (const auto scale : { 1.0f, 2.0f })
        for (const auto dark : { false, true })
            for (const auto& [on, bypassed] : { std::pair { false, false }, { true, false }, { true, true }, { false, true } })
            {
                SCOPED_TRACE (juce::String (dark ? "dark" : "light") + " x" + juce::String (scale) + (on ? " on" : " off")
                              + (bypassed ? " bypassed" : ""));
                // Both parameters are set before the page is built, and no tick follows, so the
                // page has to pick up their state while it is constructed.
                PictureSteps::setNormalised (stereo, on ? 1.0f : 0.0f);
                PictureSteps::setNormalised (bypass, bypassed ? 1.0f : 0.0f);
                WidgetTestSupport::Root root (scale);
                root.setSize ((int) (158 * scale), (int) (469 * scale));
                AdvancedTab_2 page (processor, true);
                page.setDarkUI (dark);
                root.addAndMakeVisible (page);
                page.setBounds (root.getLocalBounds());
                ASSERT_EQ (page.stereoButton.isEnabled(), ! bypassed);

                auto& button = page.stereoButton;
                // The image starts fully transparent and receives the button alone, so the alpha
                // read back comes from the button's drawing and not from the card behind it.
                juce::Image image (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
                {
                    // The inner scope ends the Graphics object before the pixels are read. Passing
                    // true leaves out the component's own alpha level, so only the alpha used in
                    // painting is measured.
                    juce::Graphics g (image);
                    button.paintEntireComponent (g, true);
                }
                // The alpha that most strongly drawn pixels share is the stroke's own, where it
                // covers a pixel whole (the two rings' crossing compounds it).
                std::map<int, int> counts;
                // Starts transparent, so the first pixel above alpha 0x80 replaces it. After that
                // a colour takes over only when its alpha's count passes the leader's: with two
                // pixels at 0xcc, the third at 0xff wins. Fainter edge pixels are not counted.
                juce::Colour strongest (0x00000000u);
                for (int y = 0; y < image.getHeight(); ++y)
                    for (int x = 0; x < image.getWidth(); ++x)
                        if (const auto c = image.getPixelAt (x, y); c.getAlpha() > 0x80)
                            if (++counts[c.getAlpha()] > counts[strongest.getAlpha()] || strongest.getAlpha() == 0)
                                strongest = c;
                const auto ring = juce::Colour (dark ? 0xff949eacu : 0xff525c66u);
                // ARGB images store colour multiplied by alpha, so reading back a translucent
                // pixel can be off by a few levels.
                const auto tolerance = 4;
                EXPECT_NEAR (strongest.getRed(), ring.getRed(), tolerance) << strongest.toDisplayString (true);
                EXPECT_NEAR (strongest.getGreen(), ring.getGreen(), tolerance) << strongest.toDisplayString (true);
                EXPECT_NEAR (strongest.getBlue(), ring.getBlue(), tolerance) << strongest.toDisplayString (true);
                if (scale >= 2.0f) // a stroke of three pixels covers some whole
                {
                    // The two expected alphas are 255 and 204, far enough apart that a tolerance
                    // of 4 cannot confuse them. Being on but bypassed counts as dimmed.
                    EXPECT_NEAR (strongest.getAlpha(), on && ! bypassed ? 0xff : 0xcc, tolerance)
                        << strongest.toDisplayString (true);
                }
            }
}
