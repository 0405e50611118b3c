#pragma once

#include "core/PluginProcessor.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

// A test that owns the product's preset folder inside the test home: emptied before and after
// every test (the tests that use it are serialised), with a fresh processor in between. Anywhere
// but inside the test home the folder would hold a user's real presets, so the test skips.
class PresetFolderFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! root.isAChildOf (juce::File (QUILLMOOR_TEST_HOME)))
            GTEST_SKIP() << "the preset folder is not inside the test home: " << root.getFullPathName();
        empty();
        harness = std::make_unique<ProcessorHarness>();
    }

    void TearDown() override
    {
        harness.reset();
        if (root.isAChildOf (juce::File (QUILLMOOR_TEST_HOME)))
            empty();
    }

    // What "empty" leaves behind differs by product and by what the tests rely on.
    virtual void empty() = 0;

    ZUVBasePluginAudioProcessor& processor() { return *harness->processor; }
    Service::PresetManager& manager() { return *processor().presetManager; }

    const juce::File root = Service::PresetManager::defaultDirectory;
    std::unique_ptr<ProcessorHarness> harness;
};
