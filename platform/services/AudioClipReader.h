#pragma once
// Reads a sound file's header for its length without decoding it, so that
// headless runs know exactly how long each clip plays.

#include "platform/services/AudioBackend.h"

#include <istream>
#include <optional>
#include <string_view>

namespace engine {

struct AudioFormat {
    double length = 0.0;  // seconds
    int sampleRate = 0;
    int channels = 0;
};

// RIFF/WAVE: the fmt chunk and the data chunk's size. nullopt when malformed.
std::optional<AudioFormat> ReadWavFormat(std::istream& in);
// Ogg Vorbis: the identification header and the last page's granule position.
std::optional<AudioFormat> ReadOggFormat(std::istream& in);

// The clip at a resource path (".wav" preferred, then ".ogg"); nullopt when
// there is no such file or its header cannot be read.
std::optional<AudioClip> ReadAudioClip(std::string_view resourcePath);

}  // namespace engine
