#pragma once
// Looping background music: a chord progression with bass, chords, a
// generated melody and light drums. Every part wraps around the end, so the
// clip loops without a seam.

#include "tools/soundgen/Clip.h"

#include <cstdint>
#include <vector>

namespace soundgen {

enum class Lead { Bell, Flute, Pluck };

struct Song {
    int root = 60;                  // MIDI note of the key's tonic
    bool minor = false;
    int bpm = 120;
    std::vector<int> progression;   // scale degree (0 = tonic) of each bar's chord
    Lead lead = Lead::Flute;
    bool drums = true;
    bool arpeggio = false;          // chords as running eighths instead of held pads
    uint32_t seed = 1;
};

constexpr int kMusicRate = 22050;

Clip MusicLoop(const Song& song);

}  // namespace soundgen
