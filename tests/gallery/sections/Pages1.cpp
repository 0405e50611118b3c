#include "gallery/Gallery.h"

#include "gui/tabs/ModulationPages.h"
#include "gui/tabs/NoisePages.h"
#include "gui/tabs/SaturationPages.h"

namespace
{
// A module column is a sixth of the main window's tab bar.
constexpr int pageWidth = 158, pageHeight = 469;

template <typename Page>
std::unique_ptr<juce::Component> makePage (const Gallery::Context& c)
{
    auto page = std::make_unique<Page> (c.processor, true);
    page->setDarkUI (c.dark);
    return page;
}
} // namespace

QUILLMOOR_GALLERY_ENTRY ("Pages 1", "SimpleTab_1 (noise)", pageWidth, pageHeight, makePage<SimpleTab_1>);
QUILLMOOR_GALLERY_ENTRY ("Pages 1", "AdvancedTab_1 (noise)", pageWidth, pageHeight, makePage<AdvancedTab_1>);
QUILLMOOR_GALLERY_ENTRY ("Pages 1", "SimpleTab_2 (modulation)", pageWidth, pageHeight, makePage<SimpleTab_2>);
QUILLMOOR_GALLERY_ENTRY ("Pages 1", "AdvancedTab_2 (modulation)", pageWidth, pageHeight, makePage<AdvancedTab_2>);
QUILLMOOR_GALLERY_ENTRY ("Pages 1", "SimpleTab_3 (saturation)", pageWidth, pageHeight, makePage<SimpleTab_3>);
QUILLMOOR_GALLERY_ENTRY ("Pages 1", "AdvancedTab_3 (saturation)", pageWidth, pageHeight, makePage<AdvancedTab_3>);
