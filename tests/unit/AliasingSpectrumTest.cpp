/*
 * Drives the spectrum display through its public fields and checks what comes out at three levels.
 * Layout asks for the bars of one moment and counts them by kind, the height tests call barHeight
 * directly, and the last two tests step the animation with advance(). No test waits for real time,
 * so a fade is measured in advance() calls. The repaint test also compares the picture after each
 * tick with a fresh paint.
 */
#include "gui/widgets/Aliasingspectrumcomponent.h"
#include "support/PictureIdentity.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct Layout
{
    // layoutBars fills the array it is given and returns how many entries it used, so bars has to
    // be constructed before count is initialised.
    explicit Layout (const AliasingSpectrumComponent& s, float height = 120.0f) : count (s.layoutBars (height, bars)) {}

    int countOf (AliasingSpectrumComponent::Bar::Kind kind) const
    {
        // Only the first count entries are looked at; the rest are value-initialised bars whose
        // kind says nothing.
        int n = 0;
        for (int i = 0; i < count; ++i)
            n += bars[(size_t) i].kind == kind ? 1 : 0;
        return n;
    }

    // Keep this above count. Members initialise in declaration order, so swapping them would clear
    // the bars after layoutBars had written them.
    std::array<AliasingSpectrumComponent::Bar, 120> bars {};
    int count;
};
} // namespace

TEST (AliasingSpectrum, NothingDownsampledShowsTheWholeSpectrum)
{
    AliasingSpectrumComponent spectrum (1);
    spectrum.amount = 0.0f;
    // Bins run from 0 to 59, so a limit of 60 lies past the last one and leaves no bin above it.
    EXPECT_EQ (spectrum.limitBin(), 60);
    const Layout layout (spectrum);
    EXPECT_EQ (layout.count, 60);
    EXPECT_EQ (layout.countOf (AliasingSpectrumComponent::Bar::inBand), 60);
}

// Half the rate: bins 30..59 grey, aliases fold back from bin 29 towards 0, falling about
// 1.8 dB per bin with a wobble of at most 1.2 dB either way.
TEST (AliasingSpectrum, HalfTheRateFoldsAliasesBelowTheLimit)
{
    AliasingSpectrumComponent spectrum (2);
    spectrum.amount = 0.5f;
    spectrum.isActive = true;
    spectrum.visibility = 1.0f;
    EXPECT_EQ (spectrum.limitBin(), 30);

    const Layout layout (spectrum);
    EXPECT_EQ (layout.countOf (AliasingSpectrumComponent::Bar::aboveLimit), 30);
    // The first 60 entries are the bins in order, so the index is the bin number; aliases follow
    // from index 60.
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ (layout.bars[(size_t) i].kind == AliasingSpectrumComponent::Bar::aboveLimit, i >= 30) << i;

    const auto aliases = layout.countOf (AliasingSpectrumComponent::Bar::alias);
    EXPECT_GT (aliases, 0);
    EXPECT_LE (aliases, 30);
    // The first alias lands on bin 29, 1.5 dB under bin 30. For k = 10 the bar sits on bin 19, 18
    // dB further down.
    const auto reference = spectrum.bins[30].level - 1.5f;
    for (int k = 0; k < aliases; ++k)
    {
        const auto& bar = layout.bars[(size_t) (60 + k)];
        EXPECT_EQ (bar.bin, 29 - k);
        const auto expected = reference - 1.8f * (float) k;
        EXPECT_GE (bar.height, spectrum.barHeight (expected - 1.2f, 120.0f));
        EXPECT_LE (bar.height, spectrum.barHeight (expected + 1.2f, 120.0f));
    }
}

TEST (AliasingSpectrum, CrushQuantisesHeights)
{
    AliasingSpectrumComponent spectrum (3);
    spectrum.visibility = 1.0f;
    struct Case
    {
        float crush;
        int steps;
    };
    // The steps are powers of two: 2^8, 2^2 and, at half crush, 2^6. The exponent is not linear in
    // crush, which would give 5 halfway.
    for (const auto& c : { Case { 0.0f, 256 }, Case { 1.0f, 4 }, Case { 0.5f, 1 << 6 } })
    {
        spectrum.crush = c.crush;
        EXPECT_EQ (AliasingSpectrumComponent::quantisationSteps (c.crush), c.steps);
        for (float level = -71.5f; level < 0.0f; level += 0.37f)
        {
            // A quantised height is a whole number of steps. With 4 steps a height of 25 out of
            // 100 gives exactly 1.
            const auto h = spectrum.barHeight (level, 100.0f) / 100.0f * (float) c.steps;
            EXPECT_NEAR (h, std::round (h), 1e-3f) << "crush " << c.crush << ", " << level << " dB";
        }
    }
    EXPECT_EQ (spectrum.barHeight (-72.5f, 100.0f), 0.0f);
    EXPECT_EQ (spectrum.barHeight (-200.0f, 100.0f), 0.0f);
    EXPECT_EQ (spectrum.barHeight (0.0f, 100.0f), 100.0f);
    EXPECT_EQ (spectrum.barHeight (6.0f, 100.0f), 100.0f);
    // Visibility scales the height after the clamp: 6 dB is held at 100 and then halved to 50.
    spectrum.visibility = 0.5f;
    EXPECT_EQ (spectrum.barHeight (6.0f, 100.0f), 50.0f);
}

TEST (AliasingSpectrum, FadesInWhileActiveAndEnabled)
{
    juce::Component parent;
    AliasingSpectrumComponent spectrum (4);
    parent.addAndMakeVisible (spectrum);
    spectrum.isActive = true;
    for (int i = 0; i < 60; ++i)
        spectrum.advance();
    EXPECT_EQ (spectrum.visibility, 1.0f);

    // isActive stays true, so the fade out comes from the disabled parent alone; a component
    // counts as enabled only if its parents are.
    parent.setEnabled (false); // a bypassed page disables its parent
    for (int i = 0; i < 60; ++i)
        spectrum.advance();
    EXPECT_EQ (spectrum.visibility, 0.0f);
}

// The breathing bars repaint only the rows between their old and new tops; the picture must stay
// the one a whole fresh paint gives, through a fade in, breathing, a new limit and crush, and a
// fade out, and then rest.
TEST (AliasingSpectrum, KeepsItsFreshPictureWhileTheBarsBreathe)
{
    struct Card : juce::Component
    {
        AliasingSpectrumComponent spectrum { 5 };
        Card()
        {
            addAndMakeVisible (spectrum);
            setSize (150, 120);
        }
        // An odd size: the bins do not fall on whole pixels.
        void resized() override { spectrum.setBounds (9, 11, 131, 97); }
        void paint (juce::Graphics& g) override
        {
            g.setGradientFill (juce::ColourGradient (juce::Colours::darkslategrey, 0.0f, 0.0f, juce::Colours::black,
                                                     0.0f, 120.0f, false));
            g.fillAll();
        }
    };

    for (const auto scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE ("scale " + juce::String (scale));
        Card card;
        auto& spectrum = card.spectrum;
        PictureIdentity::Watch watch (card, scale);
        // A failed ASSERT leaves this lambda only, so the later phases still run and report under
        // their own trace.
        const auto run = [&] (const char* what, int ticks) {
            SCOPED_TRACE (what);
            for (int i = 0; i < ticks; ++i)
            {
                spectrum.advance();
                ASSERT_TRUE (watch.matchesFreshPicture()) << "tick " << i;
            }
        };

        spectrum.isActive = true;
        spectrum.amount = 0.45f;
        spectrum.crush = 0.3f;
        run ("fading in", 80);
        ASSERT_EQ (spectrum.visibility, 1.0f);

        const auto displayArea = (double) spectrum.getWidth() * spectrum.getHeight();
        double repaintedArea = 0.0;
        for (int i = 0; i < 30; ++i)
        {
            spectrum.advance();
            ASSERT_TRUE (watch.matchesFreshPicture()) << "breathing, tick " << i;
            for (const auto& r : watch.lastRepainted())
                repaintedArea += (double) r.getWidth() * r.getHeight();
        }
        // The display is 131 by 97, an area of 12707, so the average per tick has to stay under
        // about 9530.
        EXPECT_LT (repaintedArea / 30.0, displayArea * 0.75) << "breathing repaints the whole display";

        spectrum.amount = 0.2f;
        run ("a higher limit", 3);
        spectrum.crush = 0.85f;
        run ("coarser steps", 3);
        spectrum.amount = 0.0f;
        run ("nothing downsampled", 3);
        spectrum.isActive = false;
        run ("fading out", 80);
        // The fade has ended by now, so this extra tick must find nothing to repaint.
        spectrum.advance();
        EXPECT_TRUE (watch.matchesFreshPicture());
        EXPECT_TRUE (watch.lastRepainted().isEmpty()) << "faded out, it rests";
    }
}
