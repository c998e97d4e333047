/*
 * Works out a sound's length, sample rate and channel count from its headers, and for Ogg also
 * from the end of the file. ReadAudioClip resolves the resource path, picks a reader by the
 * extension and joins the result with the path into an AudioClip. Both readers measure the stream
 * with StreamSize, which restores the read position, and then parse from there, so they need a
 * seekable binary stream.
 */
#include "platform/services/AudioClipReader.h"

#include "platform/assets/Resources.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

// Built byte by byte, so the host's byte order does not matter: 44 AC 00 00 in hex gives 44100.
uint32_t Le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

bool ReadExact(std::istream& in, unsigned char* out, std::size_t n) {
    in.read(reinterpret_cast<char*>(out), std::streamsize(n));
    return in.gcount() == std::streamsize(n);
}

std::streamoff StreamSize(std::istream& in) {
    const auto here = in.tellg();
    in.seekg(0, std::ios::end);
    const auto end = in.tellg();
    in.seekg(here);
    return end;
}

}  // namespace

std::optional<AudioFormat> ReadWavFormat(std::istream& in) {
    const std::streamoff fileSize = StreamSize(in);
    unsigned char riff[12];
    if (!ReadExact(in, riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) {
        return std::nullopt;
    }
    uint32_t byteRate = 0;
    AudioFormat format;
    bool haveFormat = false;
    // Walks the chunks, each an id and a size of four bytes, until the data chunk. The fmt chunk
    // has to come before it, because the length is the data size divided by fmt's byte rate.
    for (;;) {
        unsigned char chunk[8];
        if (!ReadExact(in, chunk, 8)) return std::nullopt;
        const uint32_t size = Le32(chunk + 4);
        const std::streamoff bodyStart = in.tellg();
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || !ReadExact(in, fmt, 16)) return std::nullopt;
            format.channels = Le16(fmt + 2);
            format.sampleRate = int(Le32(fmt + 4));
            byteRate = Le32(fmt + 8);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat || byteRate == 0 || format.sampleRate <= 0 || format.channels <= 0) return std::nullopt;
            // Streamed writers leave the size open (0xFFFFFFFF): count what is there.
            const std::streamoff present = std::max<std::streamoff>(0, fileSize - bodyStart);
            const std::streamoff dataSize = std::min<std::streamoff>(size, present);
            // For example, 176400 bytes at 88200 bytes per second last 2 seconds.
            format.length = double(dataSize) / double(byteRate);
            return format;
        }
        // Chunks are padded to an even size.
        in.clear();
        // Seeking from bodyStart also skips whatever a fmt chunk holds beyond the 16 bytes read. A
        // chunk of size 5 moves the position on by 6.
        in.seekg(bodyStart + std::streamoff(size) + std::streamoff(size & 1u));
        if (!in || in.tellg() >= fileSize) return std::nullopt;
    }
}

std::optional<AudioFormat> ReadOggFormat(std::istream& in) {
    const std::streamoff fileSize = StreamSize(in);
    // First page: header, segment table, then the identification packet.
    unsigned char page[27];
    if (!ReadExact(in, page, 27) || std::memcmp(page, "OggS", 4) != 0) return std::nullopt;
    // Byte 26 counts the entries of the segment table; reading past the table leaves the stream at
    // the first packet.
    std::vector<unsigned char> segments(page[26]);
    if (!ReadExact(in, segments.data(), segments.size())) return std::nullopt;
    unsigned char ident[16];
    if (!ReadExact(in, ident, 16) || ident[0] != 1 || std::memcmp(ident + 1, "vorbis", 6) != 0) return std::nullopt;
    AudioFormat format;
    format.channels = ident[11];
    format.sampleRate = int(Le32(ident + 12));
    if (format.channels <= 0 || format.sampleRate <= 0) return std::nullopt;

    // The last page's granule position is the total sample count.
    const std::streamoff tailSize = std::min<std::streamoff>(fileSize, 65536);
    // An Ogg page takes at most 65307 bytes, so 64 KiB is enough to hold the header of a final
    // page that ends the file.
    std::vector<unsigned char> tail(static_cast<std::size_t>(tailSize));
    in.clear();
    in.seekg(fileSize - tailSize);
    if (!ReadExact(in, tail.data(), tail.size())) return std::nullopt;
    // Searches backwards so that the first match is the last page. It starts at the last offset
    // with room for a 27-byte header: a 100-byte tail is tried from offset 73 down to 0.
    // Decrementing inside the condition keeps the unsigned index from wrapping within the body.
    for (std::size_t i = tail.size() >= 27 ? tail.size() - 27 + 1 : 0; i-- > 0;) {
        if (std::memcmp(tail.data() + i, "OggS", 4) != 0) continue;
        const uint64_t granule = uint64_t(Le32(tail.data() + i + 6)) | uint64_t(Le32(tail.data() + i + 10)) << 32;
        if (granule == ~uint64_t(0)) continue;  // a page where no packet ends
        // A granule of 96000 at 48000 Hz gives 2 seconds.
        format.length = double(granule) / double(format.sampleRate);
        return format;
    }
    return std::nullopt;
}

std::optional<AudioClip> ReadAudioClip(std::string_view resourcePath) {
    auto file = Resources::Get().Resolve(resourcePath, {".wav", ".ogg"});
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    const bool isOgg = file->extension() == ".ogg" || file->extension() == ".OGG";
    auto format = isOgg ? ReadOggFormat(in) : ReadWavFormat(in);
    if (!format) {
        Log::Warningf("audio clip {}: unreadable header in {}", resourcePath, file->string());
        return std::nullopt;
    }
    AudioClip clip;
    clip.path = std::string(resourcePath);
    clip.file = *file;
    clip.length = format->length;
    clip.sampleRate = format->sampleRate;
    clip.channels = format->channels;
    return clip;
}

}  // namespace engine
