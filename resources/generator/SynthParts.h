// Internal interface between the resource table and the two synthesiser
// families. Not part of the library's public surface.
#pragma once

#include "ResourceSynth.h"
#include "SynthKit.h"

#include <string>
#include <vector>

namespace quillmoor::synth
{
// Interleaves per-channel buffers into a GeneratedFile. If the material peaks
// above `peakCeilingDb` it is scaled down as a whole (never clipped), so the
// balance inside the file is untouched.
GeneratedFile assemble (std::string fileName, int bitsPerSample, double sampleRate, ResourceKind kind,
                        const std::vector<Buffer>& channels, double peakCeilingDb);

std::vector<GeneratedFile> makeNoiseBeds();
std::vector<GeneratedFile> makeImpulseResponses();

} // namespace quillmoor::synth
