#pragma once
// Tones and voices added into clips. Everything is deterministic: noise comes
// from a seeded generator, so every build writes the same bytes.

#include "tools/soundgen/Clip.h"

#include <cstdint>

namespace soundgen {

enum class Wave { Sine, Triangle, Square, Saw, Noise };

struct Envelope {
    double attack = 0.005;  // seconds to full level
    double decay = 0.08;    // seconds from full level toward sustain
    double sustain = 0.7;   // level held until the note's length ends
    double release = 0.08;  // seconds to silence after the length
};

struct Tone {
    double start = 0.0;    // seconds
    double length = 0.2;   // seconds before the release
    double freq = 440.0;   // Hz at the start
    double freqEnd = 0.0;  // Hz at the end of the length (0: no glide)
    Wave wave = Wave::Sine;
    double volume = 0.5;
    Envelope env;
    double vibratoDepth = 0.0;  // semitones
    double vibratoRate = 5.5;   // Hz
    double lowpass = 0.0;       // cut-off in Hz, 0 leaves the tone as is
    double duty = 0.5;          // pulse width of Square
    uint32_t seed = 1;          // noise seed
};

// Adds the tone; with wrap, a tone running past the end continues at the
// start, so a loop has no seam.
void AddTone(Clip& clip, const Tone& tone, bool wrap = false);

// A sung syllable: harmonics of f0 shaped by three formants, so a motif
// reads as a voice line without words.
struct Vowel {
    double f1;
    double f2;
    double f3;
};
namespace vowel {
constexpr Vowel A{800, 1200, 2500};
constexpr Vowel E{500, 1900, 2600};
constexpr Vowel I{320, 2300, 3000};
constexpr Vowel O{500, 850, 2500};
constexpr Vowel U{350, 700, 2400};
}  // namespace vowel

void AddSyllable(Clip& clip, double start, double length, double f0, double f0End, Vowel v, double volume);

double NoteFrequency(int midiNote);

}  // namespace soundgen
