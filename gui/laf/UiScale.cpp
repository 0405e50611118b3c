/*
 * Stores each window's scale as a named property on its root component and finds it by walking up
 * the parent chain, so a component needs no reference to its window.
 */
#include "gui/laf/UiScale.h"

#include <atomic>
#include <cmath>

namespace Ui
{
namespace
{
std::atomic<float> lastWindowScale { 1.0f };

const juce::Identifier& scaleProperty()
{
    static const juce::Identifier id { "quillmoorUiScale" };
    return id;
}
} // namespace

float scaleOf (const juce::Component* component) noexcept
{
    // The walk starts at the component itself, so a root finds its own scale.
    for (auto* c = component; c != nullptr; c = c->getParentComponent())
        if (const auto* value = c->getProperties().getVarPointer (scaleProperty()))
            return (float) static_cast<double> (*value);

    return lastWindowScale.load (std::memory_order_relaxed);
}

float scaleOf (const juce::Component& component) noexcept { return scaleOf (&component); }

void setWindowScale (juce::Component& windowRoot, float s)
{
    if (! std::isfinite (s) || s <= 0.0f)
        s = 1.0f;
    windowRoot.getProperties().set (scaleProperty(), s);
    lastWindowScale.store (s, std::memory_order_relaxed);
}
} // namespace Ui
