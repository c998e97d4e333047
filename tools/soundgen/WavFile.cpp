/*
 * Turns a clip into the bytes of a WAV file and puts them on disk. EncodeWav builds the 44-byte
 * header and samples in memory, and WriteWav moves them into place only after a complete write.
 */
#include "tools/soundgen/WavFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace soundgen {
namespace {

// Shifting fixes the byte order to least significant first, as WAV needs, whatever the host's
// order.
void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

void PutU16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

}  // namespace

std::string EncodeWav(const Clip& clip) {
    const uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own 8 leading bytes: 44 - 8 = 36.
    PutU32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    PutU32(out, 16);  // PCM format chunk size
    PutU16(out, 1);   // PCM
    PutU16(out, 1);   // mono
    PutU32(out, static_cast<uint32_t>(clip.rate));
    PutU32(out, static_cast<uint32_t>(clip.rate) * 2);  // bytes per second
    PutU16(out, 2);                                     // bytes per frame
    PutU16(out, 16);                                    // bits per sample
    out += "data";
    PutU32(out, dataBytes);
    for (float s : clip.samples) {
        const double clipped = std::clamp(static_cast<double>(s), -1.0, 1.0);
        // Scaling by 32767 maps -1 and 1 to -32767 and 32767, so neither end overflows 16 bits.
        PutU16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(clipped * 32767.0))));
    }
    return out;
}

void WriteWav(const std::filesystem::path& path, const Clip& clip) {
    std::filesystem::create_directories(path.parent_path());
    std::filesystem::path temporary = path;
    temporary += ".part";
    const std::string bytes = EncodeWav(clip);
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so the check below also catches errors that appear only
        // then, before the rename.
        file.close();
        if (!file) throw std::runtime_error(fmt::format("cannot write {}", temporary.string()));
    }
    std::filesystem::rename(temporary, path);
}

}  // namespace soundgen
