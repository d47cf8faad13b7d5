#pragma once
// A 32-bit float WAV file of interleaved channels.

#include <string>
#include <vector>

namespace VSTRender {

// False when the file cannot be written.
bool WriteFloatWav(const std::string& path, int sampleRate,
                   const std::vector<std::vector<float>>& channels);

}  // namespace VSTRender
