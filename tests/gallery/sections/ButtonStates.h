#pragma once

// A row of one button per visible state (rest, on, hover, pressed, disabled), each drawn by its
// own look-and-feel object, so that a look that remembers its last drawing (recoloured icons,
// the reverse toggle's sweep) shows every state as a user would meet it.

#include "gallery/Gallery.h"
#include "gui/laf/FontHelpers.h"
#include "gui/laf/UiScale.h"

#include <functional>
#include <memory>
#include <vector>

namespace GalleryStates
{
struct Cell
{
    juce::String caption;
    bool on = false;
    juce::Button::ButtonState state = juce::Button::buttonNormal;
    bool enabled = true;
};

inline std::vector<Cell> toggleCells()
{
    using B = juce::Button;
    return { { "off", false }, { "on", true }, { "hover", false, B::buttonOver }, { "pressed", false, B::buttonDown },
             { "on pressed", true, B::buttonDown }, { "disabled", false, B::buttonNormal, false },
             { "on disabled", true, B::buttonNormal, false } };
}

inline std::vector<Cell> pushCells()
{
    using B = juce::Button;
    return { { "rest" }, { "hover", false, B::buttonOver }, { "pressed", false, B::buttonDown },
             { "disabled", false, B::buttonNormal, false } };
}

// Card colours behind the controls: the page body they sit on. Controls of the always-dark
// window frame keep the dark card in both themes.
inline juce::Colour cardColour (bool dark) { return juce::Colour (dark ? 0xff23272cu : 0xffd3d9e0u); }

// A demo drawn on the card of its theme.
class Card : public juce::Component
{
public:
    explicit Card (bool darkCard) : dark (darkCard) {}

    void paint (juce::Graphics& g) override
    {
        g.setColour (cardColour (dark));
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 10.0f * Ui::scaleOf (*this));
    }

protected:
    const bool dark;
};

// Places `c` at a rectangle given in design units.
inline void place (juce::Component& c, juce::Rectangle<float> design)
{
    c.setBounds (design.transformedBy (juce::AffineTransform::scale (Ui::scaleOf (c))).toNearestInt());
}

constexpr float pad = 8.0f, gap = 14.0f, captionHeight = 13.0f;

// Each state gets a slot wide enough for its caption; the button sits centred in it.
inline float slotWidth (float cellWidth) { return juce::jmax (cellWidth, 52.0f); }
inline int rowWidth (int cellWidth, size_t cells) { return (int) (2.0f * pad + (float) cells * (slotWidth ((float) cellWidth) + gap) - gap); }
inline int rowHeight (int cellHeight) { return (int) (2.0f * pad + (float) cellHeight + captionHeight + 2.0f); }

template <typename Look, typename ButtonType = juce::ToggleButton>
class StateRow : public juce::Component
{
public:
    using Configure = std::function<void (Look&, ButtonType&, const Cell&)>;

    StateRow (bool darkCard, int cellWidth, int cellHeight, std::vector<Cell> cellsToShow, std::function<std::unique_ptr<Look>()> make,
              Configure configure = {}, juce::String buttonText = {})
        : dark (darkCard), cellW ((float) cellWidth), cellH ((float) cellHeight), cells (std::move (cellsToShow))
    {
        for (const auto& cell : cells)
        {
            looks.push_back (make());
            auto b = std::make_unique<ButtonType> (buttonText);
            b->setLookAndFeel (looks.back().get());
            b->setToggleState (cell.on, juce::dontSendNotification);
            if (configure)
                configure (*looks.back(), *b, cell);
            addAndMakeVisible (*b);
            b->setEnabled (cell.enabled);
            if (cell.enabled)
                b->setState (cell.state);
            buttons.push_back (std::move (b));
        }
    }

    ~StateRow() override
    {
        for (auto& b : buttons)
            b->setLookAndFeel (nullptr);
    }

    void resized() override
    {
        const auto s = Ui::scaleOf (*this);
        for (size_t i = 0; i < buttons.size(); ++i)
            buttons[i]->setBounds (juce::Rectangle<float> (slotX (i) + (slotWidth (cellW) - cellW) / 2.0f, pad, cellW, cellH)
                                       .transformedBy (juce::AffineTransform::scale (s))
                                       .toNearestInt());
    }

    void paint (juce::Graphics& g) override
    {
        const auto s = Ui::scaleOf (*this);
        g.setColour (cardColour (dark));
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 10.0f * s);
        auto f = Utility::getInterFont();
        FontHelpers::setPointHeight (f, 8.0f * s);
        g.setFont (f);
        g.setColour (juce::Colour (dark ? 0xff717d8au : 0xff555d6au));
        for (size_t i = 0; i < cells.size(); ++i)
            g.drawText (cells[i].caption,
                        juce::Rectangle<float> (slotX (i) - gap / 2.0f, pad + cellH + 2.0f, slotWidth (cellW) + gap,
                                                captionHeight) * s,
                        juce::Justification::centredTop);
    }

    std::vector<std::unique_ptr<Look>> looks;
    std::vector<std::unique_ptr<ButtonType>> buttons;

private:
    float slotX (size_t i) const { return pad + (float) i * (slotWidth (cellW) + gap); }

    TypefaceHolder typefaces;
    bool dark;
    float cellW, cellH;
    std::vector<Cell> cells;
};
} // namespace GalleryStates

// One gallery entry: a row of every state of one look on buttons of one size.
#define QUILLMOOR_STATE_ROW(section, name, LookType, ButtonType, cellW, cellH, cellList, alwaysDark, ...)                  \
    QUILLMOOR_GALLERY_ENTRY (section, name, GalleryStates::rowWidth (cellW, GalleryStates::cellList().size()),          \
                             GalleryStates::rowHeight (cellH), [] (const Gallery::Context& c) {                          \
                                 return std::make_unique<GalleryStates::StateRow<LookType, ButtonType>> (                \
                                     (alwaysDark) || c.dark, cellW, cellH, GalleryStates::cellList(), __VA_ARGS__);      \
                             })
