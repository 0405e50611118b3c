#include "core/PluginProcessor.h"
#include "gui/widgets/RectangleWithDragThumbs.h"
#include "support/WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace WidgetTestSupport;

namespace
{
class XYPad : public testing::Test
{
protected:
    static void SetUpTestSuite() { processor = new ZUVBasePluginAudioProcessor(); }
    static void TearDownTestSuite()
    {
        delete processor;
        processor = nullptr;
    }

    std::unique_ptr<RectangleWithDragThumbs> makePad (juce::Array<juce::String> ids, int w = 200, int h = 120,
                                                      bool synced = false, std::vector<double> divisions = {})
    {
        auto pad = std::make_unique<RectangleWithDragThumbs> (*processor, ids, nullptr, 0, synced, juce::StringArray(),
                                                              std::move (divisions));
        root.addAndMakeVisible (*pad);
        root.setSize (w, h);
        pad->setBounds (0, 0, w, h);
        return pad;
    }

    juce::RangedAudioParameter& parameter (const juce::String& id) { return *processor->apvts.getParameter (id); }

    void set (const juce::String& id, float normalised) { parameter (id).setValueNotifyingHost (normalised); }

    // Press the thumb in its middle, drag so that its top-left corner goes to `target` (pad
    // coordinates; the dragger moves it by the pointer's travel), then release.
    static void drag (Thumb& thumb, std::vector<juce::Point<int>> targets, bool release = true)
    {
        thumb.mouseEnter (mouseEvent (thumb, {}, {}));
        const juce::Point<float> grip ((float) thumb.getWidth() / 2.0f, (float) thumb.getHeight() / 2.0f);
        thumb.mouseDown (mouseEvent (thumb, grip, grip));
        for (auto target : targets)
        {
            const auto pointer = target.toFloat() + grip - thumb.getPosition().toFloat();
            thumb.mouseDrag (mouseEvent (thumb, pointer, grip));
        }
        if (release)
            thumb.mouseUp (mouseEvent (thumb, grip, grip));
    }

    static inline ZUVBasePluginAudioProcessor* processor = nullptr;
    Root root;
};
} // namespace

// The hovered thumb (20 px) travels 0..W-20 by 0..H-20; left and bottom write 0, right and top 1,
// and a drag past an edge stops there. After release the thumb sits where its values put it.
TEST_F (XYPad, DragMapsPositionToBothParametersAndBack)
{
    auto pad = makePad ({ "flutterRate", "flutterDepth" });
    auto& thumb = *pad->thumbs[0];

    struct Case
    {
        juce::Point<int> target;
        float x, y;
        juce::Point<int> resting;
    };
    const Case cases[] {
        { { 0, 0 }, 0.0f, 1.0f, { 0, 0 } },
        { { 180, 100 }, 1.0f, 0.0f, { 180, 100 } },
        { { 90, 50 }, 0.5f, 0.5f, { 90, 50 } },
        { { 45, 75 }, 0.25f, 0.25f, { 45, 75 } },
        { { -60, 400 }, 0.0f, 0.0f, { 0, 100 } },
        { { 900, -30 }, 1.0f, 1.0f, { 180, 0 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.target.toString());
        drag (thumb, { c.target });
        EXPECT_NEAR (parameter ("flutterRate").getValue(), c.x, 0.01f);
        EXPECT_NEAR (parameter ("flutterDepth").getValue(), c.y, 0.01f);
        EXPECT_NEAR (thumb.getX(), c.resting.x, 2);
        EXPECT_NEAR (thumb.getY(), c.resting.y, 2);
    }
}

// Values placed by the host land the resting (16 px) thumb 2 px inside the hovered travel, the
// vertical axis honouring the depth parameter's skew.
TEST_F (XYPad, ParameterValuesPlaceTheThumb)
{
    auto pad = makePad ({ "flutterRate", "flutterDepth" });
    for (const auto& [x, y] : { std::pair { 0.0f, 0.0f }, { 1.0f, 1.0f }, { 0.5f, 0.3f }, { 0.2f, 0.9f } })
    {
        set ("flutterRate", x);
        set ("flutterDepth", y);
        const auto& thumb = *pad->thumbs[0];
        EXPECT_EQ (thumb.getWidth(), 16);
        EXPECT_NEAR (thumb.getX(), 2.0f + x * 180.0f, 1.0f);
        EXPECT_NEAR (thumb.getY(), 102.0f - y * 100.0f, 1.0f);
    }
}

// A host sees one gesture per drag on each parameter, values only inside it; a double-click
// resets both to their defaults inside the press's gesture, never nesting a second one.
TEST_F (XYPad, DragsAndDoubleClickResetAreWrappedInGestures)
{
    auto pad = makePad ({ "wowRate", "wowDepth" });
    auto& thumb = *pad->thumbs[0];
    HostView x (parameter ("wowRate")), y (parameter ("wowDepth"));

    drag (thumb, { { 20, 20 }, { 60, 40 }, { 120, 80 } });
    for (auto* view : { &x, &y })
    {
        EXPECT_EQ (view->begins, 1);
        EXPECT_EQ (view->ends, 1);
        EXPECT_GE (view->values.size(), 3u);
        EXPECT_EQ (view->valuesOutsideGesture, 0);
    }

    // down, up, down, double-click, up: what the framework sends for a double-click.
    const juce::Point<float> grip (8.0f, 8.0f);
    thumb.mouseDown (mouseEvent (thumb, grip, grip));
    thumb.mouseUp (mouseEvent (thumb, grip, grip));
    thumb.mouseDown (mouseEvent (thumb, grip, grip, 2));
    thumb.mouseDoubleClick (mouseEvent (thumb, grip, grip, 2));
    thumb.mouseUp (mouseEvent (thumb, grip, grip, 2));

    EXPECT_FLOAT_EQ (parameter ("wowRate").getValue(), parameter ("wowRate").getDefaultValue());
    EXPECT_FLOAT_EQ (parameter ("wowDepth").getValue(), parameter ("wowDepth").getDefaultValue());
    for (auto* view : { &x, &y })
    {
        EXPECT_EQ (view->begins, view->ends);
        EXPECT_EQ (view->depth, 0);
        EXPECT_EQ (view->maxDepth, 1);
        EXPECT_EQ (view->valuesOutsideGesture, 0);
    }

    // A reset without a press around it (an owner calling it) brackets itself.
    thumb.mouseUp (mouseEvent (thumb, grip, grip));
    set ("wowRate", 0.9f);
    const auto beginsBefore = x.begins;
    thumb.onReset();
    EXPECT_EQ (x.begins, beginsBefore + 1);
    EXPECT_EQ (x.ends, x.begins);
}

// While a thumb is held, automation of its parameters must not pull it from under the pointer;
// on release it goes to where the parameters are.
TEST_F (XYPad, HeldThumbIsNotMovedByParameterChanges)
{
    auto pad = makePad ({ "flutterRate", "flutterDepth" });
    auto& thumb = *pad->thumbs[0];
    drag (thumb, { { 50, 50 } }, false);
    const auto held = thumb.getPosition();

    set ("flutterDepth", 1.0f);
    EXPECT_EQ (thumb.getPosition(), held);
    EXPECT_FLOAT_EQ (pad->curves[0]->depth, 1.0f); // the curve still follows

    thumb.mouseUp (mouseEvent (thumb, {}, {}));
    EXPECT_NEAR (thumb.getY(), 0, 2);
}

TEST_F (XYPad, SmallCasesAreGuarded)
{
    {
        // A pad narrower and lower than its thumb: everything reads as 0 and the thumb stays at 0.
        auto pad = makePad ({ "flutterRate", "flutterDepth" }, 10, 8);
        drag (*pad->thumbs[0], { { 30, 30 } });
        EXPECT_EQ (parameter ("flutterRate").getValue(), 0.0f);
        EXPECT_EQ (pad->thumbs[0]->getX(), 0);
    }
    {
        // No IDs still gives one thumb, one curve and two unbound sliders; an odd ID is ignored.
        auto pad = makePad ({});
        EXPECT_EQ (pad->thumbs.size(), 1u);
        EXPECT_EQ (pad->curves.size(), 1u);
        EXPECT_EQ (pad->xSliders.size(), 1);
        drag (*pad->thumbs[0], { { 40, 40 } });
        pad->thumbs[0]->onReset();

        auto odd = makePad ({ "flutterRate", "flutterDepth", "wowRate" });
        EXPECT_EQ (odd->thumbs.size(), 1u);
    }
    {
        // A tempo-synced curve with an empty division table stands instead of dividing by nothing.
        auto pad = makePad ({ "flutterSyncedRate", "flutterDepth" }, 200, 120, true, {});
        pad->curvesFollowTempo = true;
        pad->sliderValueChanged (nullptr);
        EXPECT_EQ (pad->curves[0]->rate, 0.0f);
    }
}

// A synced curve runs at tempo / 60 / beats of the chosen division, the index clamped into the table.
TEST_F (XYPad, SyncedCurveRateFollowsTempoAndDivision)
{
    const std::vector<double> beats { 1.5, 1.0, 0.5 };
    auto pad = makePad ({ "flutterSyncedRate", "flutterDepth" }, 200, 120, true, beats);
    pad->curvesFollowTempo = true;
    auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&parameter ("flutterSyncedRate"));
    ASSERT_NE (choice, nullptr);

    struct Case
    {
        double bpm;
        int index;
        float rate;
    };
    for (const auto& c : { Case { 120.0, 1, 2.0f }, Case { 90.0, 0, 1.0f }, Case { 150.0, 2, 5.0f }, Case { 120.0, 9, 4.0f } })
    {
        processor->bpm = c.bpm;
        choice->setValueNotifyingHost (choice->convertTo0to1 ((float) c.index));
        pad->sliderValueChanged (nullptr);
        EXPECT_NEAR (pad->curves[0]->rate, c.rate, 1e-4f) << c.bpm << " BPM, index " << c.index;
    }
    processor->bpm = 120.0;
}

TEST_F (XYPad, LabelTexts)
{
    auto pad = makePad ({ "flutterRate", "flutterDepth" });
    set ("flutterRate", parameter ("flutterRate").convertTo0to1 (7.9f));
    set ("flutterDepth", 0.5f);
    EXPECT_EQ (pad->xLabelText(), "7 Hz"); // maximum 12: whole hertz
    pad->ySliders[0]->setValue ((pad->ySliders[0]->getMinimum() + pad->ySliders[0]->getMaximum()) / 2.0);
    EXPECT_EQ (pad->yLabelText(), "50 %");

    auto slow = makePad ({ "wowRate", "wowDepth" });
    set ("wowRate", parameter ("wowRate").convertTo0to1 (0.5f));
    EXPECT_EQ (slow->xLabelText(), "0.5 Hz"); // maximum 2: one decimal

    auto synced = makePad ({ "flutterSyncedRate", "flutterDepth" }, 200, 120, true, { 1.0 });
    synced->labels = { "1/4", "1/8" };
    set ("flutterSyncedRate", 0.0f);
    EXPECT_EQ (synced->xLabelText(), "1/4");
    set ("flutterSyncedRate", 1.0f); // past the end of the label list
    EXPECT_EQ (synced->xLabelText(), "");
}

TEST (WowFlutterCurve, CyclesAcrossTheWidth)
{
    const auto twoPi = juce::MathConstants<float>::twoPi;
    // The width stands for one second, capped at the cycles shown; a standing rate shows 0.01 cycle.
    EXPECT_FLOAT_EQ (FlutterAndWowLineComponent::phaseStepFor (0.001f, 0.5f, 100), 0.01f * twoPi / 100.0f);
    EXPECT_FLOAT_EQ (FlutterAndWowLineComponent::phaseStepFor (0.3f, 0.5f, 100), 0.3f * twoPi / 100.0f);
    EXPECT_FLOAT_EQ (FlutterAndWowLineComponent::phaseStepFor (9.0f, 2.0f, 100), 2.0f * twoPi / 100.0f);
    EXPECT_FLOAT_EQ (FlutterAndWowLineComponent::phaseStepFor (1.0f, 2.0f, 1), twoPi);

    FlutterAndWowLineComponent curve;
    curve.phaseIncrement = 0.1f;
    curve.masterLevel = 0.5f;
    curve.advance();
    EXPECT_FLOAT_EQ (curve.phase, 0.05f);
    curve.masterLevel = 0.0f;
    curve.advance();
    EXPECT_FLOAT_EQ (curve.phase, 0.05f);
}

// Stacked curves: each takes the top (remaining height / thumbs) of what is left.
TEST_F (XYPad, StackedCurvesShareTheHeight)
{
    auto pad = std::make_unique<RectangleWithDragThumbs> (
        *processor, juce::Array<juce::String> { "flutterRate", "flutterDepth", "wowRate", "wowDepth" }, nullptr, 0, false,
        juce::StringArray(), std::vector<double>());
    pad->stackCurves = true;
    root.addAndMakeVisible (*pad);
    pad->setBounds (0, 0, 100, 120);
    EXPECT_EQ (pad->curves[0]->getBounds(), juce::Rectangle<int> (0, 0, 100, 60));
    EXPECT_EQ (pad->curves[1]->getBounds(), juce::Rectangle<int> (0, 60, 100, 30));
}
