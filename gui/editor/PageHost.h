#pragma once

#include "core/DSPOptions.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <memory>

class ZUVBasePluginAudioProcessor;

// A module page as a column holds it: the component plus the two calls a column makes on it.
struct HostedPage
{
    std::unique_ptr<juce::Component> component;
    std::function<void (bool dark)> setDarkUI;
    // Noise pages only: show the family choice of the current noise category.
    std::function<void()> refreshFamilyChoice;

    explicit operator bool() const noexcept { return component != nullptr; }

    // Wraps any page class with setDarkUI (bool) and, if it has one, refreshFamilyChoice().
    template <typename Page>
    static HostedPage of (std::unique_ptr<Page> page)
    {
        HostedPage hosted;
        auto* raw = page.get();
        hosted.setDarkUI = [raw] (bool dark) { raw->setDarkUI (dark); };
        if constexpr (requires { raw->refreshFamilyChoice(); })
            hosted.refreshFamilyChoice = [raw] { raw->refreshFamilyChoice(); };
        hosted.component = std::move (page);
        return hosted;
    }
};

namespace PageHost
{
// Modulation, saturation, reverb and noise have a simple and an advanced page.
bool hasTwoPages (DSP_Options::Option option) noexcept;

// The processor's page choice of a two-page module (true: simple page), else null.
std::atomic<bool>* pageFlag (ZUVBasePluginAudioProcessor& processor, DSP_Options::Option option) noexcept;

// Builds the module's simple or advanced page. A module without such a page, or whose page is
// not built yet, gives an empty HostedPage and the column shows nothing.
HostedPage createPage (ZUVBasePluginAudioProcessor& processor, DSP_Options::Option option, bool simple);
} // namespace PageHost
