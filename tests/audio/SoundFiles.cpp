/*
 * Builds WAV and Ogg files as byte strings and stores them under a test's asset root. The Put
 * helpers append little-endian integers, MakeWav and OggPage lay out headers with them, and
 * MakeOgg joins three pages. WriteSound takes whatever bytes it is given, so a test can alter or
 * cut a string before storing it.
 */
#include "tests/audio/SoundFiles.h"

#include <fstream>

namespace kesh::test {
namespace {

void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xff);
}
void Put16(std::string& out, std::uint16_t v) {
    out += char(v & 0xff);
    out += char(v >> 8);
}
void Put64(std::string& out, std::uint64_t v) {
    Put32(out, std::uint32_t(v));
    Put32(out, std::uint32_t(v >> 32));
}

std::string OggPage(std::uint64_t granule, const std::string& packet) {
    std::string page = "OggS";
    page += char(0);  // version
    page += char(0);  // flags
    Put64(page, granule);
    Put32(page, 1);  // serial
    Put32(page, 0);  // sequence
    Put32(page, 0);  // checksum (not checked)
    page += char(1);  // one segment
    // The length has one byte, and in Ogg 255 would mean the packet goes on, so packets must stay
    // under 255 bytes; these are 30, 40 and 20.
    page += char(packet.size());
    return page + packet;
}

}  // namespace

std::string MakeWav(const WavSpec& spec) {
    const std::uint32_t blockAlign = std::uint32_t(spec.channels * spec.bitsPerSample / 8);
    const std::uint32_t dataBytes = spec.frames * blockAlign;
    std::string body = "WAVE";
    body += "fmt ";
    Put32(body, 16);
    Put16(body, 1);
    Put16(body, std::uint16_t(spec.channels));
    Put32(body, std::uint32_t(spec.sampleRate));
    Put32(body, std::uint32_t(spec.sampleRate) * blockAlign);
    Put16(body, std::uint16_t(blockAlign));
    Put16(body, std::uint16_t(spec.bitsPerSample));
    if (!spec.extraChunkBeforeData.empty()) {
        body += "LIST";
        Put32(body, std::uint32_t(spec.extraChunkBeforeData.size()));
        body += spec.extraChunkBeforeData;
        // RIFF chunks start on even offsets and the pad is not counted: a 3-byte body is declared
        // as 3 but takes 4.
        if (spec.extraChunkBeforeData.size() % 2) body += char(0);
    }
    body += "data";
    // Only the declared size changes. The samples written and the RIFF size still follow
    // dataBytes, so a header can claim more or less than the file holds.
    Put32(body, spec.declaredDataBytes < 0 ? dataBytes : std::uint32_t(spec.declaredDataBytes));
    body += std::string(dataBytes, '\0');
    std::string out = "RIFF";
    Put32(out, std::uint32_t(body.size()));
    return out + body;
}

std::string MakeOgg(int sampleRate, int channels, std::uint64_t lastGranule) {
    std::string ident;
    ident += char(1);
    ident += "vorbis";
    Put32(ident, 0);
    ident += char(channels);
    Put32(ident, std::uint32_t(sampleRate));
    Put32(ident, 0);
    Put32(ident, 0);
    Put32(ident, 0);
    ident += char(0xb8);
    ident += char(1);
    // Vorbis granules count samples, so the last page sets the length: 88200 at 44100 Hz is 2 s.
    return OggPage(0, ident) + OggPage(4096, std::string(40, 'x')) + OggPage(lastGranule, std::string(20, 'y'));
}

std::filesystem::path WriteSound(const std::filesystem::path& root, const std::string& relative,
                                 const std::string& bytes) {
    const auto file = root / relative;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, before the path is returned.
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}

}  // namespace kesh::test
