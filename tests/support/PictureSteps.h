#pragma once

// A window driven through the changes a user and a host make, its kept picture compared with a
// fresh one after every tick (see PictureIdentity.h); at the end it must rest, painting nothing.

#include "core/PluginProcessor.h"
#include "gui/tabs/EffectPage.h"
#include "gui/widgets/FadeCounter.h"
#include "support/PictureIdentity.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

namespace PictureSteps
{
struct Step
{
    const char* name;
    std::function<void()> change;
    int ticks = 3; // compared ticks after the change; a fade needs its whole run
};

inline void expectIdenticalPictures (juce::Component& window, const std::vector<Step>& steps, float scale = 1.0f)
{
    PictureIdentity::Watch watch (window, scale);
    EXPECT_TRUE (watch.matchesFreshPicture()) << "as opened";
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.name);
        step.change();
        for (int i = 0; i < step.ticks; ++i)
        {
            watch.tick();
            EXPECT_TRUE (watch.matchesFreshPicture()) << "tick " << i;
        }
    }

    // Settled: a few ticks more repaint nothing at all.
    for (int i = 0; i < 40; ++i)
    {
        watch.tick();
        ASSERT_TRUE (watch.matchesFreshPicture()) << "settling, tick " << i;
    }
    for (int i = 0; i < 3; ++i)
    {
        watch.tick();
        EXPECT_TRUE (watch.matchesFreshPicture());
        EXPECT_TRUE (watch.lastRepainted().isEmpty())
            << "repainted at rest: " << watch.lastRepainted().getBounds().toString();
    }
}

// How a page's surroundings change it: each may be empty where the surroundings have no such
// change (a page on its own has no page switch).
struct PageSurroundings
{
    std::function<EffectPage&()> shownPage;
    std::function<void (bool dark)> setTheme;
    std::function<void (float scale)> setScale;
    std::function<void()> switchPage;
};

inline void setNormalised (juce::RangedAudioParameter& parameter, float value)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (value);
    parameter.endChangeGesture();
}

// A knob the host moves: the first parameter of the processor that is neither its bypass nor a
// choice nor a switch, unless one is named.
inline juce::RangedAudioParameter* hostKnob (ZUVBasePluginAudioProcessor& processor, const juce::String& id = {})
{
    if (id.isNotEmpty())
        return processor.apvts.getParameter (id);
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            if (p != processor.getBypassParameter() && dynamic_cast<juce::AudioParameterChoice*> (p) == nullptr
                && dynamic_cast<juce::AudioParameterBool*> (p) == nullptr)
                return ranged;
    return nullptr;
}

// The changes a page goes through: a knob moved by the host, the power switch off and on (with
// the carousel's fade), the master level (and the end of the knobs' value flash), a carousel
// step, the theme both ways, a page switch both ways and a size change.
inline std::vector<Step> pageSteps (ZUVBasePluginAudioProcessor& processor, juce::RangedAudioParameter& knob,
                                    juce::RangedAudioParameter& bypass, PageSurroundings around)
{
    const auto fade = FadeCounter::steps + 3;
    const auto flashEnds = [] { std::this_thread::sleep_for (std::chrono::milliseconds (400)); };
    std::vector<Step> steps {
        { "the host moves a knob", [&knob] { setNormalised (knob, 0.2f); } },
        { "the host moves it back", [&knob] { setNormalised (knob, 0.8f); } },
        { "bypass on", [&bypass] { setNormalised (bypass, 1.0f); }, fade },
        { "bypass off", [&bypass] { setNormalised (bypass, 0.0f); }, fade },
        { "a carousel step",
          [around] {
              if (auto* page = dynamic_cast<CarouselPage*> (&around.shownPage()))
                  page->carousel.nextButton.triggerClick();
          } },
    };
#if ! QUILLMOOR_MODULE_PRODUCT
    // Module products have no master level: their knobs always draw at full level.
    steps.push_back ({ "the master level moves", [&processor] { processor.mainLevelValue = 0.4f; } });
    steps.push_back ({ "the knobs' value flash ends", flashEnds });
#endif
    if (around.setTheme)
    {
        steps.push_back ({ "the light theme", [around] { around.setTheme (false); } });
        steps.push_back ({ "the dark theme", [around] { around.setTheme (true); } });
    }
    if (around.switchPage)
    {
        steps.push_back ({ "the other page", around.switchPage });
        steps.push_back ({ "the host moves a knob on it", [&knob] { setNormalised (knob, 0.5f); } });
        steps.push_back ({ "bypass on, on the other page", [&bypass] { setNormalised (bypass, 1.0f); }, fade });
        steps.push_back ({ "back to the first page", around.switchPage });
        steps.push_back ({ "bypass off, on the first page", [&bypass] { setNormalised (bypass, 0.0f); }, fade });
    }
    if (around.setScale)
    {
        steps.push_back ({ "twice the size", [around] { around.setScale (2.0f); } });
        steps.push_back ({ "the host moves a knob, larger", [&knob] { setNormalised (knob, 0.3f); } });
        steps.push_back ({ "the design size", [around] { around.setScale (1.0f); } });
    }
#if ! QUILLMOOR_MODULE_PRODUCT
    steps.push_back ({ "the master level back", [&processor] { processor.mainLevelValue = 1.0f; } });
    steps.push_back ({ "its value flash ends", flashEnds });
#else
    juce::ignoreUnused (processor, flashEnds);
#endif
    return steps;
}
} // namespace PictureSteps
