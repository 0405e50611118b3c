#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>

// The embedded pictures, decoded at most once per process while anything holds the cache
// (hold an ArtworkHolder member next to the TypefaceHolder; the last holder frees the pixels).
// Look-ups are by resource name ("knob_png", "vinyl_svg"), so code compiles before a picture
// exists; a name that is missing or does not decode gives an invalid image or a null drawable,
// which callers skip when drawing.
class ArtworkCache
{
public:
    ArtworkCache() = default;
    ~ArtworkCache();

    // A raster resource (PNG). Copies share their pixels: call createCopy() before drawing into one.
    juce::Image getImage (const juce::String& resourceName);

    // A fresh copy of a resource parsed as a drawable (SVG, or a raster picture as an image
    // drawable), owned by the caller, so it may be recoloured with replaceColour.
    std::unique_ptr<juce::Drawable> getDrawable (const juce::String& resourceName);

    // How many times resource data has been parsed, so a test can tell a cache hit from a decode.
    int getNumDecodes() const noexcept;

private:
    juce::CriticalSection lock;
    std::map<juce::String, juce::Image> images;
    std::map<juce::String, std::unique_ptr<juce::Drawable>> drawables; // null: known not to parse
    int numDecodes = 0;

    JUCE_DECLARE_NON_COPYABLE (ArtworkCache)
};

using ArtworkHolder = juce::SharedResourcePointer<ArtworkCache>;
