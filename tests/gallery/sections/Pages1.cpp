/*
 * Shows whole module pages, first as they stand on the gallery's shared processor and then with
 * chosen settings. makePage() serves the first kind and needs nothing but the page type.
 * PageInState serves the second: it owns a processor, writes the settings into it, builds the page
 * on top and takes only the theme from the context.
 */
#include "gallery/Gallery.h"

#include "gui/tabs/ModulationPages.h"
#include "gui/tabs/NoisePages.h"
#include "gui/tabs/SaturationPages.h"

namespace
{
// A module column is a sixth of the main window's tab bar.
constexpr int pageWidth = 158, pageHeight = 469;

// The page is tied to the context's processor, which the other pages made here also use, so a
// parameter moved for one would show in the others. The processor must outlive the page.
template <typename Page>
std::unique_ptr<juce::Component> makePage (const Gallery::Context& c)
{
    auto page = std::make_unique<Page> (c.processor, true);
    page->setDarkUI (c.dark);
    return page;
}
// A page on a processor of its own, so its settings do not move the other entries' pages.
template <typename Page>
class PageInState : public juce::Component
{
public:
    PageInState (const Gallery::Context& c, std::initializer_list<std::pair<const char*, float>> settings)
    {
        // Settings are written in plain units and converted, because setValueNotifyingHost()
        // expects 0 to 1. An ID the processor does not know gives a null parameter and is skipped
        // silently, so a mistyped ID shows up only as a page without that setting.
        for (const auto& [id, value] : settings)
            if (auto* parameter = processor.apvts.getParameter (id))
                parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        // Built after the loop, so the page starts out on the chosen values instead of having to
        // follow them.
        page = std::make_unique<Page> (processor, true);
        page->setDarkUI (c.dark);
        addAndMakeVisible (*page);
    }
    ~PageInState() override { page.reset(); }
    void resized() override { page->setBounds (getLocalBounds()); }

private:
    // Declared before the page so that it is destroyed after it; the page holds on to this
    // processor. The destructor resets the page first in any case.
    ZUVBasePluginAudioProcessor processor;
    std::unique_ptr<Page> page;
};
} // namespace

QUILLMOOR_GALLERY_ENTRY ("Pages 1", "SimpleTab_1 (noise)", pageWidth, pageHeight, makePage<SimpleTab_1>);
QUILLMOOR_GALLERY_ENTRY ("Pages 1", "AdvancedTab_1 (noise)", pageWidth, pageHeight, makePage<AdvancedTab_1>);
QUILLMOOR_GALLERY_ENTRY ("Pages 1", "SimpleTab_2 (modulation)", pageWidth, pageHeight, makePage<SimpleTab_2>);
QUILLMOOR_GALLERY_ENTRY ("Pages 1", "AdvancedTab_2 (modulation)", pageWidth, pageHeight, makePage<AdvancedTab_2>);
QUILLMOOR_GALLERY_ENTRY ("Pages 1", "SimpleTab_3 (saturation)", pageWidth, pageHeight, makePage<SimpleTab_3>);
QUILLMOOR_GALLERY_ENTRY ("Pages 1", "AdvancedTab_3 (saturation)", pageWidth, pageHeight, makePage<AdvancedTab_3>);
// The list's type is spelled out because make_unique cannot deduce one from bare braces. Its array
// lasts until the end of the return statement, which is enough, as the constructor reads it and
// keeps no copy.
QUILLMOOR_GALLERY_ENTRY ("Pages 1", "SimpleTab_1 bypassed, radio", pageWidth, pageHeight, [] (const Gallery::Context& c) {
    return std::make_unique<PageInState<SimpleTab_1>> (c, std::initializer_list<std::pair<const char*, float>> {
                                                              { "noiseBypassParam", 1 }, { "paramTab1Choices", 4 } });
});
QUILLMOOR_GALLERY_ENTRY ("Pages 1", "AdvancedTab_2 synced, stereo", pageWidth, pageHeight, [] (const Gallery::Context& c) {
    return std::make_unique<PageInState<AdvancedTab_2>> (c, std::initializer_list<std::pair<const char*, float>> {
                                                                { "flutterSyncToBpm", 1 }, { "wobbleStereoParam", 1 },
                                                                { "wobbleFluxParam", 40 }, { "wobbleWidthParam", 60 } });
});
QUILLMOOR_GALLERY_ENTRY ("Pages 1", "AdvancedTab_3 fuzz, no auto gain", pageWidth, pageHeight, [] (const Gallery::Context& c) {
    return std::make_unique<PageInState<AdvancedTab_3>> (c, std::initializer_list<std::pair<const char*, float>> {
                                                                { "distModel", 3 }, { "autoGain", 0 }, { "distDrive", 18 },
                                                                { "paramDistOutput", -6 }, { "lowFreqCutoff", 150 },
                                                                { "highFreqCutoff", 6000 } });
});
// Parameters that are not listed stay as the new processor sets them, so this differs from a fresh
// page by the bypass alone.
QUILLMOOR_GALLERY_ENTRY ("Pages 1", "AdvancedTab_3 bypassed", pageWidth, pageHeight, [] (const Gallery::Context& c) {
    return std::make_unique<PageInState<AdvancedTab_3>> (c, std::initializer_list<std::pair<const char*, float>> {
                                                                { "distBypass", 1 } });
});
