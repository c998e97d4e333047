#pragma once
// Placeholder voice lines: one sung syllable per spoken syllable, so each
// line has the rhythm and contour of the words it stands for.

#include "tools/soundgen/Clip.h"
#include "tools/soundgen/Synth.h"

#include <vector>

namespace soundgen {

struct Syllable {
    int semitones;   // above the line's base pitch
    Vowel vowel;
    double length;   // seconds
    int slide = 0;   // semitones the pitch bends by across the syllable
};

Clip VoiceLine(const std::vector<Syllable>& syllables, double basePitch = 262.0);

}  // namespace soundgen
