// Internal interface between the resource table and the two synthesiser
// families. Not part of the library's public surface.
#pragma once

#include "ResourceSynth.h"
#include "SynthKit.h"

#include <functional>
#include <string>
#include <vector>

namespace quillmoor::synth
{
// Interleaves per-channel buffers into a GeneratedFile. If the material peaks
// above `peakCeilingDb` it is scaled down as a whole (never clipped), so the
// balance inside the file is untouched.
GeneratedFile assemble (std::string fileName, int bitsPerSample, double sampleRate, ResourceKind kind,
                        const std::vector<Buffer>& channels, double peakCeilingDb);

// One file's synthesiser. Each owns its seed, so any file can be made on its
// own and comes out the same as when made with all the others.
struct Recipe
{
    std::string fileName;
    std::function<GeneratedFile()> make;
};

std::vector<Recipe> noiseBedRecipes();
std::vector<Recipe> impulseResponseRecipes();

} // namespace quillmoor::synth
