#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include <vector>

struct Painter;

// One bitmap: its file, its pixel size, the width of its design box (the height follows from
// the pixel aspect) and how to draw it in design units.
struct ShadowArt
{
    const char* fileName;
    int pixelWidth, pixelHeight;
    float designWidth;
    std::function<void (const Painter&, float designW, float designH)> draw;
};

const std::vector<ShadowArt>& shadowArtTable();
juce::Image renderShadowArt (const ShadowArt&);
