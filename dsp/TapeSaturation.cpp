#include "dsp/TapeSaturation.h"

TapeSaturation::TapeSaturation() = default;
TapeSaturation::~TapeSaturation() = default;

void TapeSaturation::prepare (const juce::dsp::ProcessSpec& spec) { sampleRate = (float) spec.sampleRate; }
void TapeSaturation::process (const juce::dsp::ProcessContextReplacing<float>&) {}
void TapeSaturation::reset() {}
