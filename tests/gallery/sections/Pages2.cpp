/*
 * Shows the remaining module pages and the window's fixed sections, all on the context's shared
 * processor. Pages are built by makePage() and follow the theme; sections go through
 * makeSection(), which wraps them in a backdrop.
 */
#include "gallery/Gallery.h"

#include "gui/tabs/EQSection.h"
#include "gui/tabs/HalfTimePage.h"
#include "gui/tabs/LastParametersTab.h"
#include "gui/tabs/ResamplingPage.h"
#include "gui/tabs/ReverbPages.h"

namespace
{
// A module column is a sixth of the main window's tab bar.
constexpr int pageWidth = 158, pageHeight = 469;

// The unnamed namespace keeps this apart from the function of the same name for the other pages.
template <typename Page>
std::unique_ptr<juce::Component> makePage (const Gallery::Context& c)
{
    auto page = std::make_unique<Page> (c.processor, true);
    page->setDarkUI (c.dark);
    return page;
}

// The window's frame behind the fixed sections, which draw only their outlines and controls.
template <typename Section>
class OnWindowBackground : public juce::Component
{
public:
    explicit OnWindowBackground (ZUVBasePluginAudioProcessor& p) : section (p) { addAndMakeVisible (section); }
    // The opaque fill is the same in both themes, as the context's dark flag is not passed on to
    // the wrapper or its section.
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff1d2024)); }
    void resized() override { section.setBounds (getLocalBounds()); }
    Section section;
};

// Section must be constructible from the processor alone.
template <typename Section>
std::unique_ptr<juce::Component> makeSection (const Gallery::Context& c)
{
    return std::make_unique<OnWindowBackground<Section>> (c.processor);
}
} // namespace

QUILLMOOR_GALLERY_ENTRY ("Pages 2", "SimpleTab_4 (reverb)", pageWidth, pageHeight, makePage<SimpleTab_4>);
QUILLMOOR_GALLERY_ENTRY ("Pages 2", "AdvancedTab_4 (reverb)", pageWidth, pageHeight, makePage<AdvancedTab_4>);
QUILLMOOR_GALLERY_ENTRY ("Pages 2", "SimpleTab_5 (half-time)", pageWidth, pageHeight, makePage<SimpleTab_5>);
QUILLMOOR_GALLERY_ENTRY ("Pages 2", "SimpleTab_6 (resampling)", pageWidth, pageHeight, makePage<SimpleTab_6>);
QUILLMOOR_GALLERY_ENTRY ("Pages 2", "LastParametersTab", 167, 581, makeSection<LastParametersTab>);
QUILLMOOR_GALLERY_ENTRY ("Sections", "EQSection", 953, 90, makeSection<EQSection>);
