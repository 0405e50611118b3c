/*
 * Maps a module option to its page flag in the processor and builds the page component that goes
 * with it. A column asks pageFlag() which page to show and createPage() for the page itself, and
 * takes a null flag to mean there is no choice. The switches must agree: an option that
 * hasTwoPages() accepts needs a flag and two pages.
 */
#include "gui/editor/PageHost.h"

#include "core/PluginProcessor.h"
#include "gui/tabs/HalfTimePage.h"
#include "gui/tabs/ModulationPages.h"
#include "gui/tabs/NoisePages.h"
#include "gui/tabs/ResamplingPage.h"
#include "gui/tabs/ReverbPages.h"
#include "gui/tabs/SaturationPages.h"

namespace PageHost
{
bool hasTwoPages (DSP_Options::Option option) noexcept
{
    switch (option)
    {
        case DSP_Options::Modulation:
        case DSP_Options::Saturation:
        case DSP_Options::Reverb:
        case DSP_Options::Noise: return true;
        case DSP_Options::Resampling:
        case DSP_Options::HalfTime:
        case DSP_Options::ExtraEffects:
        case DSP_Options::NoSelection:
        default: return false;
    }
}

// The pointer refers to a member of the processor, so it must not be used after the processor is
// gone. Saturation uses distUIState, the flag that the module window's page switch also writes.
std::atomic<bool>* pageFlag (ZUVBasePluginAudioProcessor& processor, DSP_Options::Option option) noexcept
{
    switch (option)
    {
        case DSP_Options::Modulation: return &processor.modulationUIState;
        case DSP_Options::Saturation: return &processor.distUIState;
        case DSP_Options::Reverb:     return &processor.reverbUIState;
        case DSP_Options::Noise:      return &processor.noiseUIState;
        case DSP_Options::Resampling:
        case DSP_Options::HalfTime:
        case DSP_Options::ExtraEffects:
        case DSP_Options::NoSelection:
        default:                      return nullptr;
    }
}

// Each module's pages, once they exist, are returned here.
HostedPage createPage (ZUVBasePluginAudioProcessor& processor, DSP_Options::Option option, bool simple)
{
    switch (option)
    {
        // The second argument is true whatever the theme is; the column passes the current theme
        // through setDarkUI() afterwards.
        case DSP_Options::Noise:
            return simple ? HostedPage::of (std::make_unique<SimpleTab_1> (processor, true))
                          : HostedPage::of (std::make_unique<AdvancedTab_1> (processor, true));
        case DSP_Options::Modulation:
            return simple ? HostedPage::of (std::make_unique<SimpleTab_2> (processor, true))
                          : HostedPage::of (std::make_unique<AdvancedTab_2> (processor, true));
        case DSP_Options::Saturation:
            return simple ? HostedPage::of (std::make_unique<SimpleTab_3> (processor, true))
                          : HostedPage::of (std::make_unique<AdvancedTab_3> (processor, true));
        case DSP_Options::Reverb:
            return simple ? HostedPage::of (std::make_unique<SimpleTab_4> (processor, true))
                          : HostedPage::of (std::make_unique<AdvancedTab_4> (processor, true));
        // This module and the next have a single page, so simple is not looked at.
        case DSP_Options::HalfTime: return HostedPage::of (std::make_unique<SimpleTab_5> (processor, true));
        case DSP_Options::Resampling: return HostedPage::of (std::make_unique<SimpleTab_6> (processor, true));
        case DSP_Options::ExtraEffects:
        case DSP_Options::NoSelection:
        default:
            // An empty HostedPage tests as false, which is how showPage() sees that there is
            // nothing to add.
            return {};
    }
}
} // namespace PageHost
