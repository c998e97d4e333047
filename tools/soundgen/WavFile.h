#pragma once
// 16-bit PCM mono WAV, the format every audio back end reads.

#include "tools/soundgen/Clip.h"

#include <filesystem>
#include <string>

namespace soundgen {

// The complete file; samples outside -1..1 are clipped.
std::string EncodeWav(const Clip& clip);

// Writes through a temporary file and a rename, so an interrupted build
// never leaves a truncated clip behind. Throws std::runtime_error.
void WriteWav(const std::filesystem::path& path, const Clip& clip);

}  // namespace soundgen
