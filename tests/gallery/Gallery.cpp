/*
 * Keeps a program-wide list of gallery entries and turns one section of it into an image.
 * Registrar objects fill the list during static initialisation; sections and entriesOf read it
 * afterwards, and render builds a Sheet whose constructor creates and places the components and
 * whose paint adds title and captions. Layout is worked out in design units and multiplied by the
 * scale only where pixels are needed.
 */
#include "gallery/Gallery.h"

#include "gui/laf/FontHelpers.h"
#include "gui/laf/UiScale.h"

namespace Gallery
{
namespace
{
std::vector<Entry>& registry()
{
    // Built on first use, because a Registrar in another source file may run before this file's
    // own statics are initialised.
    static std::vector<Entry> entries;
    return entries;
}

// Sheet geometry in design units.
constexpr float margin = 24.0f, gap = 24.0f, captionHeight = 20.0f, titleHeight = 36.0f, minRowWidth = 1100.0f;
} // namespace

Registrar::Registrar (const char* section, const char* name, int designWidth, int designHeight, Factory create)
{
    registry().push_back ({ section, name, designWidth, designHeight, std::move (create) });
}

juce::StringArray sections()
{
    juce::StringArray names;
    for (const auto& e : registry())
        names.addIfNotAlreadyThere (e.section);
    names.sort (true);
    return names;
}

std::vector<const Entry*> entriesOf (const juce::String& section)
{
    // These point into the registry's vector, so they hold only until another entry is registered.
    std::vector<const Entry*> found;
    for (const auto& e : registry())
        if (e.section == section)
            found.push_back (&e);
    return found;
}

juce::String fileStem (const juce::String& section)
{
    juce::String stem;
    for (auto c : section.toLowerCase())
        stem << (juce::CharacterFunctions::isLetterOrDigit (c) ? juce::String::charToString (c) : "-");
    // One pass only shortens a run of dashes, so it repeats: "Knobs & Dials" goes from
    // knobs---dials through knobs--dials to knobs-dials.
    while (stem.contains ("--"))
        stem = stem.replace ("--", "-");
    return stem.trimCharactersAtStart ("-").trimCharactersAtEnd ("-");
}

Sheet::Sheet (const juce::String& sectionName, const Context& context)
    : section (sectionName), dark (context.dark)
{
    // Set before any entry exists, so an entry that reads its scale while it is being built
    // already sees this sheet's.
    const auto s = context.scale;
    Ui::setWindowScale (*this, s);

    const auto entries = entriesOf (section);
    float rowWidth = minRowWidth;
    for (const auto* e : entries)
        rowWidth = juce::jmax (rowWidth, (float) e->designWidth);

    float x = margin, y = margin + titleHeight, rowHeight = 0.0f;
    for (const auto* e : entries)
    {
        const auto w = (float) e->designWidth, h = (float) e->designHeight;
        // The first entry of a row never wraps. With a row width of 1100, a 600 wide entry leaves
        // x at 648; a 500 wide one would then end at 1148, past 1124, and starts a new row.
        if (x > margin && x + w > margin + rowWidth)
        {
            x = margin;
            y += rowHeight + gap;
            rowHeight = 0.0f;
        }

        // The caption and its space are kept even when the factory returns null, so a missing
        // component shows as a gap.
        captions.emplace_back (e->name, juce::Rectangle<float> (x, y, juce::jmax (w, 160.0f), captionHeight));
        auto component = e->create (context);
        if (component != nullptr)
        {
            addAndMakeVisible (*component);
            component->setBounds (juce::Rectangle<float> (x, y + captionHeight, w, h).transformedBy (
                                                              juce::AffineTransform::scale (s))
                                      .toNearestInt());
            components.push_back (std::move (component));
        }
        x += juce::jmax (w, 160.0f) + gap;
        rowHeight = juce::jmax (rowHeight, captionHeight + h);
    }

    // y is still the top of the last row here, so that row's height is added as well.
    setSize (juce::roundToInt ((rowWidth + 2.0f * margin) * s), juce::roundToInt ((y + rowHeight + margin) * s));
}

Sheet::~Sheet()
{
    // Entries may hold look-and-feels of their own; children go before those are released.
    removeAllChildren();
    components.clear();
}

void Sheet::paint (juce::Graphics& g)
{
    const auto s = Ui::scaleOf (*this);
    g.fillAll (juce::Colour (dark ? 0xff14171au : 0xffe6ecf2u));

    const auto captionColour = juce::Colour (dark ? 0xff8897a6u : 0xff373e45u);
    auto titleFont = Utility::getInterBoldFont();
    FontHelpers::setPointHeight (titleFont, 16.0f * s);
    g.setFont (titleFont);
    g.setColour (captionColour);
    g.drawText (section + (dark ? "  -  dark" : "  -  light") + "  -  x" + juce::String (s, 1),
                juce::Rectangle<float> (margin, margin, 800.0f, titleHeight - 8.0f) * s,
                juce::Justification::centredLeft);

    auto captionFont = Utility::getInterFont();
    FontHelpers::setPointHeight (captionFont, 10.0f * s);
    g.setFont (captionFont);
    for (const auto& [text, box] : captions)
        g.drawText (text, box * s, juce::Justification::topLeft);
}

juce::Image render (const juce::String& section, const Context& context)
{
    Sheet sheet (section, context);
    // The sheet has already sized itself by the scale; a snapshot factor other than 1 would apply
    // it a second time.
    return sheet.createComponentSnapshot (sheet.getLocalBounds(), true, 1.0f);
}
} // namespace Gallery
