// Contact sheets of the art, so it can be looked at the way JUCE draws it: every picture at its
// design size and at twice that, on the dark (0xff14171a) and the light (0xffe6ecf2) page
// colour, plus the controls put together roughly as the look-and-feels assemble them.

#include "ShadowArt.h"
#include "PreviewControls.h"

namespace
{
const juce::Colour darkPage { 0xff14171a };
const juce::Colour lightPage { 0xffe6ecf2 };

// Carries either a drawable or a bitmap. If loading failed it has neither, and the design size
// stays 0 x 0, so its cell shows only the caption.
struct Picture
{
    juce::String name;
    std::unique_ptr<juce::Drawable> drawable;
    juce::Image image;
    juce::Rectangle<float> design; // size in design units
};

std::vector<Picture> loadPictures (const juce::File& folder)
{
    std::map<juce::String, float> pngScale;
    // Pixels per design unit for the generated bitmaps: 209 pixels over 79 units gives about 2.65,
    // so that picture counts as 79 units wide.
    for (const auto& art : shadowArtTable())
        pngScale[art.fileName] = (float) art.pixelWidth / art.designWidth;

    std::vector<Picture> pictures;
    auto files = folder.findChildFiles (juce::File::findFiles, false);
    // Directory listings come in no fixed order; sorting keeps each picture's place on the sheets
    // repeatable.
    files.sort();
    for (const auto& file : files)
    {
        Picture p;
        p.name = file.getFileName();
        if (file.hasFileExtension ("png"))
        {
            p.image = juce::ImageFileFormat::loadFrom (file);
            const auto it = pngScale.find (p.name);
            // A PNG that the table doesn't list is taken to be drawn at twice its design size.
            const float k = it != pngScale.end() ? it->second : 2.0f;
            p.design = { p.image.getWidth() / k, p.image.getHeight() / k };
        }
        else if (file.hasFileExtension ("svg") || ! file.getFileName().containsChar ('.'))
        {
            // Files without a dot in their name also come here, so artwork saved without an
            // extension is still shown.
            p.drawable = juce::Drawable::createFromImageFile (file);
            if (p.drawable != nullptr)
                p.design = p.drawable->getDrawableBounds().withZeroOrigin();
        }
        else
            continue;
        pictures.push_back (std::move (p));
    }
    return pictures;
}

void drawPicture (juce::Graphics& g, const Picture& p, juce::Rectangle<float> area)
{
    if (p.drawable != nullptr)
        p.drawable->drawWithin (g, area, juce::RectanglePlacement::stretchToFit, 1.0f);
    else if (p.image.isValid())
        g.drawImage (p.image, area, juce::RectanglePlacement::stretchToFit);
}

bool save (const juce::Image& image, const juce::File& file)
{
    // FileOutputStream appends to an existing file, so the old one has to go first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}

// Sheets of raw pictures, split so that each stays a comfortable size to look at.
int writeRawSheets (const std::vector<Picture>& pictures, const juce::File& outFolder)
{
    const int sheetWidth = 1500, maxHeight = 1300, pad = 10, label = 16;
    // Points into the caller's vector, which must stay unchanged until the sheets are drawn.
    struct Placed { const Picture* p; int x, y, w, h; };
    std::vector<std::vector<Placed>> sheets (1);
    int x = pad, y = pad, rowH = 0;

    auto cellSize = [] (const Picture& p)
    {
        // four renders: dark 1x, dark 2x, light 1x, light 2x; small pictures also at 4x
        const bool small = p.design.getWidth() <= 40 && p.design.getHeight() <= 40;
        const float w = p.design.getWidth(), h = p.design.getHeight();
        // Two theme halves side by side, plus 72 for gaps. A 30 x 30 picture needs 2 * (30 + 60 +
        // 120) + 72 = 492 across and 4 * 30 + 32 = 152 down, caption included.
        const int cw = (int) std::ceil (2 * (w + 2 * w + (small ? 4 * w : 0)) + 9 * 8);
        const int ch = (int) std::ceil ((small ? 4 : 2) * h) + 16 + 16;
        return std::pair<int, int> { juce::jmax (cw, 220), ch };
    };

    for (const auto& p : pictures)
    {
        auto [cw, ch] = cellSize (p);
        // A 300-unit picture asks for 1872 and is cut to 1480; its 2x render then no longer fits
        // its half and is left out below.
        cw = juce::jmin (cw, sheetWidth - 2 * pad);
        if (x + cw > sheetWidth - pad)
        {
            x = pad;
            y += rowH + pad;
            rowH = 0;
        }
        // The emptiness test lets a cell taller than the limit start a sheet of its own instead of
        // leaving a blank one behind.
        if (y + ch > maxHeight && ! sheets.back().empty())
        {
            sheets.emplace_back();
            x = pad;
            y = pad;
            rowH = 0;
        }
        sheets.back().push_back ({ &p, x, y, cw, ch });
        x += cw + pad;
        rowH = juce::jmax (rowH, ch);
    }

    int index = 0;
    for (const auto& sheet : sheets)
    {
        // The sheet is cropped to its lowest cell, not padded to maxHeight.
        int height = 0;
        for (const auto& c : sheet)
            height = juce::jmax (height, c.y + c.h + pad);

        juce::Image image (juce::Image::ARGB, sheetWidth, height, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colour (0xff808890));
        for (const auto& c : sheet)
        {
            const auto& p = *c.p;
            // Must match the test in cellSize, which reserved the room for the 4x render.
            const bool small = p.design.getWidth() <= 40 && p.design.getHeight() <= 40;
            g.setColour (juce::Colours::white);
            g.setFont (12.0f);
            g.drawText (p.name + "  (" + juce::String (p.design.getWidth(), 1) + " x " + juce::String (p.design.getHeight(), 1) + ")",
                        c.x, c.y, c.w, label, juce::Justification::left, true);
            const int half = c.w / 2;
            for (int theme = 0; theme < 2; ++theme)
            {
                juce::Rectangle<int> bg (c.x + theme * half, c.y + label, half - 2, c.h - label);
                g.setColour (theme == 0 ? darkPage : lightPage);
                g.fillRect (bg);
                float px = (float) bg.getX() + 8;
                for (float scale : { 1.0f, 2.0f, 4.0f })
                {
                    if (scale == 4.0f && ! small)
                        break;
                    juce::Rectangle<float> r (px, (float) bg.getY() + 8, p.design.getWidth() * scale, p.design.getHeight() * scale);
                    // Scales only grow, so once one overruns the half the larger ones would too.
                    if (r.getRight() > (float) bg.getRight())
                        break;
                    drawPicture (g, p, r);
                    px = r.getRight() + 8;
                }
            }
        }
        // Numbering starts at 1, and the first failed write abandons the remaining sheets.
        if (! save (image, outFolder.getChildFile ("sheet-" + juce::String (++index) + ".png")))
            return 1;
    }
    std::printf ("wrote %d raw sheets\n", index);
    return 0;
}
} // namespace

int renderPreviewSheets (const juce::File& artFolder, const juce::File& outFolder)
{
    // Has to come before any sheet is saved, since save only opens the file itself.
    outFolder.createDirectory();
    const auto pictures = loadPictures (artFolder);
    if (writeRawSheets (pictures, outFolder) != 0)
        return 1;
    return writeControlSheets (artFolder, outFolder);
}
