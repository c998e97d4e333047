#pragma once
// Small sound files written by tests into a private asset root.

#include <cstdint>
#include <filesystem>
#include <string>

namespace kesh::test {

struct WavSpec {
    int sampleRate = 8000;
    int channels = 1;
    int bitsPerSample = 16;
    std::uint32_t frames = 8000;
    std::string extraChunkBeforeData;  // e.g. an odd-sized "LIST" body, padded
    std::int64_t declaredDataBytes = -1;  // -1: the real size
};

std::string MakeWav(const WavSpec& spec);
// A minimal Ogg Vorbis stream: identification page and a last page carrying
// the granule position (no real audio).
std::string MakeOgg(int sampleRate, int channels, std::uint64_t lastGranule);

// Writes `bytes` as root/relative and returns the file path.
std::filesystem::path WriteSound(const std::filesystem::path& root, const std::string& relative,
                                 const std::string& bytes);

}  // namespace kesh::test
