#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A picture that changes only with the theme and the size, drawn once into an image that the
// frequent repaints of what moves above it reuse. Its owner repaints it when the theme changes;
// a new size draws it anew by itself.
struct CachedLayer : juce::Component
{
    CachedLayer()
    {
        setInterceptsMouseClicks (false, false);
        setBufferedToImage (true);
    }

    std::function<void (juce::Graphics&)> draw;
    void paint (juce::Graphics& g) override
    {
        if (draw)
            draw (g);
    }
};
