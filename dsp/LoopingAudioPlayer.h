#pragma once

#include "dsp/AgeProcessor.h"
#include "dsp/ZUVCompressor.h"

#include <juce_dsp/juce_dsp.h>

// Shell: one looping noise recording; decoding and playback come later.
class LoopingAudioPlayer
{
public:
    LoopingAudioPlayer();
    ~LoopingAudioPlayer();

    void loadFromBinaryData (const void* data, int sizeInBytes);
    void prepare (const juce::dsp::ProcessSpec& spec);
    void applyAll();
    void setPlaying (bool hostPlaying);
    void process (const juce::dsp::ProcessContextReplacing<float>& context);

    float targetLevelDb = -18.0f;
    std::atomic<float> age { 0.0f };
    std::atomic<float> level { 0.0f };
    std::atomic<float> follow { 0.0f };
    std::atomic<float> duck { 0.0f };
    std::atomic<float> masterLevel { 1.0f };
    bool loaded = false;

    ZUVCompressor compressor;
    AgeProcessor ageStage;
};
