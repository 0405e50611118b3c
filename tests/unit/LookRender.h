#pragma once

// Headless renders of one control drawn by a look-and-feel, inside a window root of a given
// scale, with pixel probes for the tests of the button and menu looks.

#include "gui/laf/UiScale.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace LookRender
{
struct Window
{
    explicit Window (float scale)
    {
        root.setBounds (0, 0, 2000, 2000);
        Ui::setWindowScale (root, scale);
    }
    juce::Component root;
};

// The control drawn alone on a transparent image of its own size.
inline juce::Image draw (juce::Component& control, const std::function<void (juce::Graphics&)>& paint)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, control.getWidth()), juce::jmax (1, control.getHeight()), true);
    juce::Graphics g (image);
    paint (g);
    return image;
}

inline bool near (juce::Colour a, juce::Colour b, int tolerance = 2)
{
    return std::abs ((int) a.getRed() - (int) b.getRed()) <= tolerance
           && std::abs ((int) a.getGreen() - (int) b.getGreen()) <= tolerance
           && std::abs ((int) a.getBlue() - (int) b.getBlue()) <= tolerance
           && std::abs ((int) a.getAlpha() - (int) b.getAlpha()) <= tolerance;
}

// Whether some pixel of `area` has exactly (within a couple of units) the colour: text stems
// and strokes a few pixels wide have fully covered pixels in their own colour.
inline bool contains (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (near (image.getPixelAt (x, y), colour))
                return true;
    return false;
}

inline int maxAlpha (const juce::Image& image, juce::Rectangle<int> area)
{
    int a = 0;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            a = juce::jmax (a, (int) image.getPixelAt (x, y).getAlpha());
    return a;
}

// Columns holding a pixel of at least `minAlpha`: the horizontal extent of what was drawn.
inline juce::Range<int> inkColumns (const juce::Image& image, juce::Rectangle<int> area, int minAlpha)
{
    int lo = -1, hi = -1;
    area = area.getIntersection (image.getBounds());
    for (int x = area.getX(); x < area.getRight(); ++x)
        for (int y = area.getY(); y < area.getBottom(); ++y)
            if (image.getPixelAt (x, y).getAlpha() >= minAlpha)
            {
                if (lo < 0)
                    lo = x;
                hi = x + 1;
                break;
            }
    return lo < 0 ? juce::Range<int>() : juce::Range<int> (lo, hi);
}
} // namespace LookRender
