#include "dsp/LoopingAudioPlayer.h"

LoopingAudioPlayer::LoopingAudioPlayer() = default;
LoopingAudioPlayer::~LoopingAudioPlayer() = default;

void LoopingAudioPlayer::loadFromBinaryData (const void*, int) {}

void LoopingAudioPlayer::prepare (const juce::dsp::ProcessSpec& spec)
{
    compressor.prepare (spec);
    ageStage.prepare (spec);
}

void LoopingAudioPlayer::applyAll() {}
void LoopingAudioPlayer::setPlaying (bool) {}
void LoopingAudioPlayer::process (const juce::dsp::ProcessContextReplacing<float>&) {}
