/*
 * Sings the syllables one after another into a clip sized from their lengths, turning semitone
 * offsets into frequencies, then applies echo, levelling and a closing fade to the whole line.
 */
#include "tools/soundgen/VoiceLine.h"

#include <cmath>

namespace soundgen {

Clip VoiceLine(const std::vector<Syllable>& syllables, double basePitch) {
    constexpr int kRate = 44100;
    constexpr double kGap = 0.03;
    // Leaves 0.26 s after the last syllable's length for its release and the echo.
    double total = 0.25;
    for (const Syllable& s : syllables) total += s.length + kGap;
    Clip clip = MakeClip(kRate, total);
    double at = 0.02;
    for (const Syllable& s : syllables) {
        const double f0 = basePitch * std::pow(2.0, s.semitones / 12.0);
        const double f1 = basePitch * std::pow(2.0, (s.semitones + s.slide) / 12.0);
        AddSyllable(clip, at, s.length, f0, f1, s.vowel, 0.5);
        at += s.length + kGap;
    }
    AddEcho(clip, 0.09, 0.2);
    Normalize(clip, 0.85);
    FadeOut(clip, 0.03);
    return clip;
}

}  // namespace soundgen
