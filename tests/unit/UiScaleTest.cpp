/*
 * Checks how a component finds its interface scale: from itself or the nearest ancestor with a
 * scale set, otherwise from the last scale set anywhere. That fallback is shared state, so the
 * order of the calls matters.
 */
#include "gui/laf/UiScale.h"

#include <gtest/gtest.h>

// Each window reads its own scale, so two plug-in windows at different sizes do not disturb
// each other; the desktop's process-wide factor is left alone.
TEST (UiScale, ComponentsReadTheScaleOfTheirNearestWindowRoot)
{
    juce::Component firstWindow, secondWindow, page, knob, nestedSheet, sheetChild, loose;
    firstWindow.addChildComponent (page);
    page.addChildComponent (knob);
    page.addChildComponent (nestedSheet);
    nestedSheet.addChildComponent (sheetChild);

    Ui::setWindowScale (firstWindow, 1.5f);
    Ui::setWindowScale (nestedSheet, 0.8f);
    // This call must stay last of the three: the loose component and the null pointer expect 2.0
    // because it is the latest scale set.
    Ui::setWindowScale (secondWindow, 2.0f);

    const struct
    {
        const char* what;
        const juce::Component* component;
        float scale;
    } cases[] {
        { "window root", &firstWindow, 1.5f },
        { "grandchild", &knob, 1.5f },
        { "inside a nested root", &sheetChild, 0.8f },
        { "other window", &secondWindow, 2.0f },
        { "in no window: the last scale set", &loose, 2.0f },
        { "no component (a popup without target)", nullptr, 2.0f },
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (Ui::scaleOf (c.component), c.scale) << c.what;

    EXPECT_FLOAT_EQ (juce::Desktop::getInstance().getGlobalScaleFactor(), 1.0f);

    // NaN and zero are replaced by 1 rather than kept, and the knob sees that through its page.
    Ui::setWindowScale (secondWindow, std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ (Ui::scaleOf (secondWindow), 1.0f);
    Ui::setWindowScale (firstWindow, 0.0f);
    EXPECT_FLOAT_EQ (Ui::scaleOf (knob), 1.0f);
}
