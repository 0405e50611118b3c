#pragma once

// A module product's window, driven through a user's and a host's changes, keeps the picture a
// fresh paint gives after every tick, and paints nothing once it rests.
#include "gui/editor/ModuleEditor.h"
#include "support/PictureSteps.h"
#include "support/ProcessorHarness.h"

inline void expectModuleWindowKeepsItsFreshPictureAndRests()
{
    ProcessorHarness rig;
    auto& processor = *rig.processor;
    std::unique_ptr<AudioPluginAudioProcessorEditor> window (
        dynamic_cast<AudioPluginAudioProcessorEditor*> (processor.createEditor()));
    ASSERT_NE (window, nullptr);

    auto* knob = PictureSteps::hostKnob (processor);
    auto* bypass = dynamic_cast<juce::RangedAudioParameter*> (processor.getBypassParameter());
    ASSERT_NE (knob, nullptr);
    ASSERT_NE (bypass, nullptr);

    PictureSteps::PageSurroundings around;
    around.shownPage = [&window]() -> EffectPage& { return window->visiblePage(); };
    // The window follows the processor's flags on its tick, as after a host's restore.
    around.setTheme = [&processor] (bool dark) { processor.isShowingLightMode = dark; };
    around.setScale = [&window] (float s) { window->setWindowScale (s); };
    if (window->hasPageSwitch())
        around.switchPage = [&processor] { processor.distUIState = ! processor.distUIState.load(); };
    PictureSteps::expectIdenticalPictures (*window, PictureSteps::pageSteps (processor, *knob, *bypass, around));
}
