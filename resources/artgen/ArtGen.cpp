// Two jobs for the artwork of the products, both done with the same JUCE that ships them:
//
//   quillmoor_artgen letters FONT.ttf OUT_DIR
//       writes the title and logo letterings as SVG paths, drawn from the display face, so the
//       products show the lettering without depending on a font at run time and the pages can
//       recolour it with Drawable::replaceColour;
//
//   quillmoor_artgen sheet OUT.png FILE.svg...
//       parses each SVG with JUCE's parser (what the products use) and renders it at 1x and 2x
//       on the dark and light card colours, plus a 4x close-up, one row per file. A file that
//       does not parse, or parses to empty bounds, fails the run.

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
// The lettering colour that the pages swap on a theme change (0xff373e45 <-> 0xff8897a6).
constexpr auto titleColour = "#373e45";

juce::String number (float v)
{
    auto s = juce::String (juce::roundToInt (v * 100.0f) / 100.0, 2);
    while (s.contains (".") && (s.endsWithChar ('0') || s.endsWithChar ('.')))
        s = s.dropLastCharacters (1);
    return s == "-0" ? juce::String ("0") : s;
}

juce::String toSvgPathData (const juce::Path& path)
{
    juce::String d;
    for (juce::Path::Iterator it (path); it.next();)
    {
        using E = juce::Path::Iterator;
        switch (it.elementType)
        {
            case E::startNewSubPath: d << "M" << number (it.x1) << " " << number (it.y1); break;
            case E::lineTo:          d << "L" << number (it.x1) << " " << number (it.y1); break;
            case E::quadraticTo:     d << "Q" << number (it.x1) << " " << number (it.y1) << " "
                                       << number (it.x2) << " " << number (it.y2); break;
            case E::cubicTo:         d << "C" << number (it.x1) << " " << number (it.y1) << " "
                                       << number (it.x2) << " " << number (it.y2) << " "
                                       << number (it.x3) << " " << number (it.y3); break;
            case E::closePath:       d << "Z"; break;
            default: break;
        }
    }
    return d;
}

// The text as one outline whose capital height is exactly capHeight units, with the tops of the
// capitals at y = 0 and its left edge at x = 0; tracking is extra space in units of cap height.
juce::Path letterPath (juce::Typeface::Ptr face, const juce::String& text, float capHeight, float tracking)
{
    constexpr float size = 1000.0f;
    juce::Font font (face);
    font.setHeight (size);

    juce::GlyphArrangement ref;
    ref.addLineOfText (font, "H", 0.0f, 0.0f);
    juce::Path hPath;
    ref.createPath (hPath);
    const auto h = hPath.getBounds();

    // Extra kerning is a fraction of the font height; convert from a fraction of cap height.
    font.setExtraKerningFactor (tracking * h.getHeight() / size);
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    juce::Path p;
    glyphs.createPath (p);

    const float k = capHeight / h.getHeight();
    p.applyTransform (juce::AffineTransform::translation (-p.getBounds().getX(), -h.getY()).scaled (k));
    return p;
}

struct Lettering
{
    const char* file;
    const char* text;
    float width, height; // design size: the viewBox
    float tracking;      // extra space between letters, in units of cap height
};

// Module titles: single-colour lettering in the colour the pages swap. The pages fit each one,
// centred, into a box 11 units high; the design sizes are those the pages were laid out for
// (the box width plus a few units), and the lettering is as large as fits them.
const Lettering titles[] = {
    { "noise_label.svg",       "NOISE",      46.0f, 8.0f, 0.18f },
    { "modulation_text.svg",   "MODULATION", 98.0f, 9.0f, 0.10f },
    { "saturation_label.svg",  "SATURATION", 98.0f, 9.0f, 0.10f },
    { "reverb_label.svg",      "REVERB",     61.0f, 8.0f, 0.14f },
    { "halftime_label.svg",    "VIVUZERI",   74.0f, 8.0f, 0.12f },
    { "crumble_label.svg",     "CRUMBLE",    66.0f, 8.0f, 0.02f },
};

juce::String svgHeader (float w, float h)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number (w) + "\" height=\"" + number (h)
         + "\" viewBox=\"0 0 " + number (w) + " " + number (h) + "\">\n"
         // JUCE fits a drawable by the bounds of its shapes, not by its viewBox: an unpainted
         // frame of the design size makes the code place the artwork as designed.
         + "  <rect width=\"" + number (w) + "\" height=\"" + number (h) + "\" fill=\"none\"/>\n";
}

bool writeFile (const juce::File& f, const juce::String& text)
{
    if (! f.replaceWithText (text, false, false, "\n"))
    {
        std::cerr << "cannot write " << f.getFullPathName() << "\n";
        return false;
    }
    std::cout << "wrote " << f.getFileName() << " (" << f.getSize() << " bytes)\n";
    return true;
}

juce::String titleSvg (juce::Typeface::Ptr face, const Lettering& l)
{
    // Largest cap height (at most the design height less the round letters' overshoot) at which
    // the word fits the design width; whole units where that is the limit, so stems stay crisp.
    auto p = letterPath (face, l.text, 10.0f, l.tracking);
    auto b = p.getBounds();
    const float overshoot = (b.getHeight() - 10.0f) / 10.0f;
    float cap = juce::jmin (l.height / (1.0f + overshoot), l.width * 10.0f / b.getWidth());
    if (cap >= l.height - 1.0f)
        cap = std::floor (cap);
    p = letterPath (face, l.text, cap, l.tracking);
    b = p.getBounds();
    p.applyTransform (juce::AffineTransform::translation ((l.width - b.getWidth()) * 0.5f,
                                                         (l.height - cap) * 0.5f));
    return svgHeader (l.width, l.height) + "  <path fill=\"" + titleColour + "\" d=\"" + toSvgPathData (p) + "\"/>\n</svg>\n";
}

// Product-name logo for the top bar of the main window (a 175 x 28 box on 0xff0e0f0f): the name
// in light grey, with a short orange rule beneath the middle as the one strong colour.
juce::String productLogoSvg (juce::Typeface::Ptr face)
{
    const float w = 175.0f, h = 28.0f, cap = 13.0f;
    auto p = letterPath (face, "QUILLMOOR", cap, 0.16f);
    const auto b = p.getBounds();
    const float scale = juce::jmin (1.0f, (w - 2.0f) / b.getWidth());
    p.applyTransform (juce::AffineTransform::scale (scale));
    const auto sb = p.getBounds();
    const float x = std::round ((w - sb.getWidth()) * 0.5f), y = 5.0f;
    p.applyTransform (juce::AffineTransform::translation (x, y));
    juce::String s = svgHeader (w, h);
    s << "  <defs>\n"
      << "    <linearGradient id=\"face\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"" << number (y) << "\" x2=\"0\" y2=\""
      << number (y + cap * scale) << "\">\n"
      << "      <stop offset=\"0\" stop-color=\"#e6ecf2\"/>\n"
      << "      <stop offset=\"1\" stop-color=\"#aeb9c4\"/>\n"
      << "    </linearGradient>\n"
      << "  </defs>\n"
      << "  <path fill=\"url(#face)\" d=\"" << toSvgPathData (p) << "\"/>\n"
      << "  <rect x=\"" << number (w * 0.5f - 9.0f) << "\" y=\"22\" width=\"18\" height=\"2\" rx=\"1\" fill=\"#f06b1f\"/>\n"
      << "</svg>\n";
    return s;
}

// The maker's mark (a 64 x 21 box in the main window, fitted left into 54 x 36 in the module
// windows): ZUV in the display face inside a rounded frame, with an orange dot as its accent.
juce::String makerLogoSvg (juce::Typeface::Ptr face)
{
    const float w = 64.0f, h = 21.0f, cap = 9.0f;
    auto p = letterPath (face, "ZUV", cap, 0.22f);
    const auto b = p.getBounds();
    const float x = std::round (5.0f + (44.0f - b.getWidth()) * 0.5f), y = 6.0f;
    p.applyTransform (juce::AffineTransform::translation (x, y));
    juce::String s = svgHeader (w, h);
    s << "  <rect x=\"0.5\" y=\"0.5\" width=\"" << number (w - 1.0f) << "\" height=\"" << number (h - 1.0f)
      << "\" rx=\"5\" fill=\"#1d2024\" stroke=\"#4c596a\" stroke-width=\"1\"/>\n"
      << "  <path fill=\"#d8dce3\" d=\"" << toSvgPathData (p) << "\"/>\n"
      << "  <rect x=\"50.5\" y=\"4.5\" width=\"1\" height=\"12\" fill=\"#373e45\"/>\n"
      << "  <circle cx=\"57\" cy=\"10.5\" r=\"2.5\" fill=\"#f06b1f\"/>\n"
      << "</svg>\n";
    return s;
}

int letters (const juce::File& fontFile, const juce::File& outDir)
{
    juce::MemoryBlock data;
    if (! fontFile.loadFileAsData (data))
    {
        std::cerr << "cannot read " << fontFile.getFullPathName() << "\n";
        return 1;
    }
    auto face = juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
    if (face == nullptr)
    {
        std::cerr << "not a font: " << fontFile.getFullPathName() << "\n";
        return 1;
    }
    outDir.createDirectory();
    bool ok = true;
    for (const auto& t : titles)
        ok = writeFile (outDir.getChildFile (t.file), titleSvg (face, t)) && ok;
    ok = writeFile (outDir.getChildFile ("plugin_name_logo.svg"), productLogoSvg (face)) && ok;
    ok = writeFile (outDir.getChildFile ("zuvLogoSVG.svg"), makerLogoSvg (face)) && ok;
    return ok ? 0 : 1;
}

int sheet (const juce::File& out, const juce::StringArray& files)
{
    const juce::Colour cards[] = { juce::Colour (0xff14171a), juce::Colour (0xff1d2024),
                                   juce::Colour (0xffd8dce3), juce::Colour (0xffe6ecf2) };
    struct Item { juce::String name; std::unique_ptr<juce::Drawable> d; juce::Rectangle<float> b; };
    std::vector<Item> items;
    bool ok = true;
    for (auto& path : files)
    {
        juce::File f (path);
        juce::MemoryBlock data;
        f.loadFileAsData (data);
        auto d = juce::Drawable::createFromImageData (data.getData(), data.getSize());
        if (d == nullptr || d->getDrawableBounds().isEmpty() || d->getBounds().isEmpty())
        {
            std::cerr << "JUCE cannot draw " << f.getFileName() << "\n";
            ok = false;
            continue;
        }
        const auto b = d->getDrawableBounds();
        items.push_back ({ f.getFileNameWithoutExtension(), std::move (d), b });
    }
    if (items.empty())
        return 1;

    float maxW = 0, maxH = 0;
    for (auto& i : items) { maxW = juce::jmax (maxW, i.b.getWidth()); maxH = juce::jmax (maxH, i.b.getHeight()); }
    const int pad = 8, labelW = 150;
    const int cell1 = (int) maxW + pad, cell2 = (int) (2 * maxW) + pad, cell4 = (int) (4 * maxW) + pad;
    const int rowH = (int) (4 * maxH) + pad;
    const int width = labelW + 4 * (cell1 + cell2) + cell4;
    juce::Image img (juce::Image::RGB, width, rowH * (int) items.size(), true);
    juce::Graphics g (img);
    g.fillAll (juce::Colour (0xff0e0f0f));
    int y = 0;
    for (auto& i : items)
    {
        g.setColour (juce::Colours::white);
        g.setFont (13.0f);
        g.drawText (i.name, 6, y, labelW - 8, rowH, juce::Justification::centredLeft);
        int x = labelW;
        auto drawAt = [&] (float scale, juce::Colour card, int cellW)
        {
            g.setColour (card);
            g.fillRect (x, y, cellW, rowH);
            const float w = i.b.getWidth() * scale, h = i.b.getHeight() * scale;
            const float cx = (float) x + std::round (((float) cellW - w) * 0.5f);
            const float cy = (float) y + std::round (((float) rowH - h) * 0.5f);
            i.d->drawWithin (g, { cx, cy, w, h }, juce::RectanglePlacement::centred, 1.0f);
            x += cellW;
        };
        for (auto c : cards) { drawAt (1.0f, c, cell1); drawAt (2.0f, c, cell2); }
        drawAt (4.0f, cards[0], cell4);
        y += rowH;
    }
    juce::FileOutputStream os (out);
    if (! os.openedOk())
        return 1;
    os.setPosition (0);
    os.truncate();
    juce::PNGImageFormat().writeImageToStream (img, os);
    std::cout << "wrote " << out.getFullPathName() << "\n";
    return ok ? 0 : 1;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI gui;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    if (args.size() == 3 && args[0] == "letters")
        return letters (juce::File::getCurrentWorkingDirectory().getChildFile (args[1]),
                        juce::File::getCurrentWorkingDirectory().getChildFile (args[2]));
    if (args.size() >= 3 && args[0] == "sheet")
    {
        juce::StringArray files;
        for (int i = 2; i < args.size(); ++i)
            files.add (juce::File::getCurrentWorkingDirectory().getChildFile (args[i]).getFullPathName());
        return sheet (juce::File::getCurrentWorkingDirectory().getChildFile (args[1]), files);
    }
    std::cerr << "usage: quillmoor_artgen letters FONT.ttf OUT_DIR\n"
                 "       quillmoor_artgen sheet OUT.png FILE.svg...\n";
    return 2;
}
