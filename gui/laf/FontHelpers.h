#pragma once

// The font calls our drawing code is written with (juce::FontOptions, point heights, kerning,
// string bounds) for the JUCE 7 we build against. Code everywhere uses this header rather than
// its own workaround; on a JUCE that has the calls, only the FontHelpers functions remain and
// forward to it.

#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_MAJOR_VERSION < 8
namespace juce
{
// Describes a font; turns into a juce::Font wherever one is expected:
//   juce::Font f (juce::FontOptions (typeface).withPointHeight (12.0f).withKerningFactor (0.08f));
//   g.setFont (juce::FontOptions ("Inter", 14.0f, juce::Font::plain));
class FontOptions
{
public:
    FontOptions() = default;
    explicit FontOptions (float fontHeight) : height (fontHeight) {}
    FontOptions (float fontHeight, int styleFlags) : height (fontHeight), flags (styleFlags) {}
    FontOptions (const String& typefaceName, float fontHeight, int styleFlags)
        : name (typefaceName), height (fontHeight), flags (styleFlags) {}
    FontOptions (const String& typefaceName, const String& typefaceStyle, float fontHeight)
        : name (typefaceName), style (typefaceStyle), height (fontHeight) {}
    explicit FontOptions (const Typeface::Ptr& face) : typeface (face) {}

    [[nodiscard]] FontOptions withName (const String& x) const { auto o = *this; o.name = x; return o; }
    [[nodiscard]] FontOptions withStyle (const String& x) const { auto o = *this; o.style = x; return o; }
    [[nodiscard]] FontOptions withTypeface (const Typeface::Ptr& x) const { auto o = *this; o.typeface = x; return o; }
    [[nodiscard]] FontOptions withHeight (float x) const { auto o = *this; o.height = x; o.pointHeight = -1.0f; return o; }
    [[nodiscard]] FontOptions withPointHeight (float x) const { auto o = *this; o.pointHeight = x; o.height = -1.0f; return o; }
    [[nodiscard]] FontOptions withKerningFactor (float x) const { auto o = *this; o.kerning = x; return o; }
    [[nodiscard]] FontOptions withHorizontalScale (float x) const { auto o = *this; o.horizontalScale = x; return o; }
    [[nodiscard]] FontOptions withUnderline (bool x = true) const { auto o = *this; o.underlined = x; return o; }

    operator Font() const
    {
        auto font = makeBase();
        if (pointHeight > 0.0f)
            font = font.withPointHeight (pointHeight);
        font.setExtraKerningFactor (kerning);
        font.setHorizontalScale (horizontalScale);
        font.setUnderline (underlined);
        return font;
    }

private:
    // A typeface wins over a name, as it does in the newer API.
    Font makeBase() const
    {
        const auto h = height > 0.0f ? height : 14.0f;
        if (typeface != nullptr)
        {
            Font font (typeface);
            font.setHeight (h);
            return font;
        }
        if (name.isNotEmpty() && style.isNotEmpty())
            return { name, style, h };
        if (name.isNotEmpty())
            return { name, h, flags };
        return { h, flags };
    }

    String name, style;
    Typeface::Ptr typeface;
    float height = -1.0f, pointHeight = -1.0f, kerning = 0.0f, horizontalScale = 1.0f;
    int flags = Font::plain;
    bool underlined = false;
};
} // namespace juce
#endif

namespace FontHelpers
{
// Font::setPointHeight: re-applied at draw time because the UI scale may have changed.
inline void setPointHeight (juce::Font& font, float pointHeight)
{
#if JUCE_MAJOR_VERSION < 8
    font = font.withPointHeight (pointHeight);
#else
    font.setPointHeight (pointHeight);
#endif
}

// GlyphArrangement::getStringBounds: the box of the laid-out glyphs of one line, starting at
// the origin, spaces included.
inline juce::Rectangle<float> getStringBounds (const juce::Font& font, const juce::String& text)
{
#if JUCE_MAJOR_VERSION < 8
    juce::GlyphArrangement arrangement;
    arrangement.addLineOfText (font, text, 0.0f, 0.0f);
    return arrangement.getBoundingBox (0, arrangement.getNumGlyphs(), true);
#else
    return juce::GlyphArrangement::getStringBounds (font, text);
#endif
}

// GlyphArrangement::getStringWidth.
inline float getStringWidth (const juce::Font& font, const juce::String& text)
{
    return getStringBounds (font, text).getWidth();
}
} // namespace FontHelpers
