#pragma once

// A row of sliders sharing one look, bound to real parameters where that makes sense, for the
// knob and slider gallery sections.

#include "gallery/Gallery.h"
#include "gui/laf/UiScale.h"

#include <memory>
#include <vector>

namespace GalleryDemo
{
class SliderRow : public juce::Component
{
public:
    struct Item
    {
        juce::Component* component;
        float width, height; // design units
    };

    explicit SliderRow (const Gallery::Context& c) : context (c) {}

    ~SliderRow() override
    {
        for (auto& item : items)
            item.component->setLookAndFeel (nullptr);
        attachments.clear();
    }

    juce::Slider& addSlider (juce::LookAndFeel& look, const juce::String& name, juce::Slider::SliderStyle style,
                             float width, float height, const juce::String& parameterID = {}, double value = 0.0)
    {
        auto slider = std::make_unique<juce::Slider> (style, juce::Slider::NoTextBox);
        slider->setName (name);
        slider->setLookAndFeel (&look);
        bindOrSet (*slider, parameterID, value);
        return static_cast<juce::Slider&> (add (std::move (slider), width, height));
    }

    juce::Component& add (std::unique_ptr<juce::Component> component, float width, float height)
    {
        addAndMakeVisible (*component);
        items.push_back ({ component.get(), width, height });
        owned.push_back (std::move (component));
        return *owned.back();
    }

    // Moves the parameter to a realistic value first, so the control shows it through its binding.
    void bindOrSet (juce::Slider& slider, const juce::String& parameterID, double value)
    {
        if (auto* p = parameterID.isEmpty() ? nullptr : context.apvts.getParameter (parameterID))
        {
            p->setValueNotifyingHost (p->convertTo0to1 ((float) value));
            attachments.push_back (
                std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (context.apvts, parameterID, slider));
            return;
        }
        slider.setRange (0.0, 1.0);
        slider.setValue (value, juce::dontSendNotification);
    }

    void setParameter (const juce::String& parameterID, float value)
    {
        if (auto* p = context.apvts.getParameter (parameterID))
            p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    void resized() override
    {
        const auto s = Ui::scaleOf (*this);
        float x = 0.0f;
        for (auto& item : items)
        {
            item.component->setBounds (juce::Rectangle<float> (x, 0.0f, item.width, item.height)
                                           .transformedBy (juce::AffineTransform::scale (s))
                                           .toNearestInt());
            x += item.width + gap;
        }
    }

    float gap = 12.0f;
    const Gallery::Context context;

private:
    std::vector<Item> items;
    std::vector<std::unique_ptr<juce::Component>> owned;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> attachments;
};

// Keeps the look alive as long as the row that uses it.
template <typename Look>
class LookRow : public SliderRow
{
public:
    template <typename... Args>
    LookRow (const Gallery::Context& c, Args&&... args) : SliderRow (c), look (std::forward<Args> (args)...)
    {
    }

    ~LookRow() override
    {
        for (auto* child : getChildren())
            child->setLookAndFeel (nullptr);
    }

    Look look;
};

// The knob's name rather than its value: as if the master level last moved a while ago.
template <typename Knob>
void settle (Knob& knob)
{
    knob.lastShownLevel = knob.masterLevel;
    knob.levelChangedAtMs = juce::Time::getMillisecondCounter() - 10000u;
}
} // namespace GalleryDemo
