/*
 * Renders a song description into one clip whose end runs back into its start. MusicLoop sizes the
 * clip to a whole number of bars, lays bass, chords and optional drums bar by bar, then adds the
 * melody in a single pass. Each pitched part turns scale steps into MIDI notes through Key. All
 * parts add their tones with wrapping on, so late releases spill into the opening samples. Melody
 * choices and drum noise both derive from the song's seed, so they repeat for the same song.
 */
#include "tools/soundgen/MusicLoop.h"

#include "tools/soundgen/Synth.h"

#include <algorithm>
#include <array>

namespace soundgen {
namespace {

constexpr std::array<int, 7> kMajor = {0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinor = {0, 2, 3, 5, 7, 8, 10};

class Random {
public:
    // The multiplier is odd, so different seeds give different starting states.
    explicit Random(uint32_t seed) : state_(seed * 2654435761u + 12345u) {}
    uint32_t Next(uint32_t below) {
        state_ = state_ * 1664525u + 1013904223u;
        // The low bits of such a generator repeat quickly, the lowest merely alternating, so eight
        // are dropped before the remainder. below must not be zero.
        return (state_ >> 8) % below;
    }

private:
    uint32_t state_;
};

struct Key {
    int root;
    // Held by reference, so the array must outlive the Key; both scales above are static
    // constants.
    const std::array<int, 7>& scale;

    // MIDI note of a scale step (steps may be negative or above 6).
    int Note(int step) const {
        // Integer division rounds toward zero, so negative steps are floored by hand to keep index
        // within 0 to 6. Step -1 gives octave -1 and index 6, the note just below the root; step
        // -7 gives octave -1 and index 0.
        const int octave = step >= 0 ? step / 7 : -((-step + 6) / 7);
        const int index = step - octave * 7;
        return root + octave * 12 + scale[index];
    }
};

void AddBass(Clip& clip, const Key& key, int degree, double barStart, double beat) {
    const int note = key.Note(degree) - 24;
    // Start and length in beats; each note stops 0.1 beat before the next to leave room for its
    // release.
    const double pattern[][2] = {{0, 1.4}, {1.5, 0.4}, {2, 1.4}, {3.5, 0.4}};
    for (size_t i = 0; i < 4; ++i) {
        const int n = i == 3 ? note + 7 : note;  // a fifth on the pickup
        Tone bass{barStart + pattern[i][0] * beat, pattern[i][1] * beat, NoteFrequency(n), 0, Wave::Triangle,
                  0.42, {0.005, 0.2, 0.6, 0.06}};
        AddTone(clip, bass, true);
    }
}

void AddChord(Clip& clip, const Key& key, int degree, double barStart, double beat, bool arpeggio) {
    // Taking every second scale step stacks a triad: degree 0 in major on root 60 gives 60, 64 and
    // 67.
    const int notes[] = {key.Note(degree), key.Note(degree + 2), key.Note(degree + 4)};
    if (arpeggio) {
        for (int i = 0; i < 8; ++i) {
            const int n = notes[(i % 4 == 3) ? 1 : i % 3];
            Tone pluck{barStart + i * beat / 2, beat * 0.3, NoteFrequency(n), 0, Wave::Square, 0.07,
                       {0.003, 0.12, 0.2, 0.08}};
            pluck.lowpass = 2200;
            pluck.duty = 0.25;
            AddTone(clip, pluck, true);
        }
        return;
    }
    for (int n : notes)
        for (double at : {0.0, 2.0}) {
            Tone pad{barStart + at * beat, beat * 1.8, NoteFrequency(n), 0, Wave::Triangle, 0.08,
                     {0.08, 0.5, 0.6, 0.2}};
            AddTone(clip, pad, true);
        }
}

void AddDrums(Clip& clip, double barStart, double beat, uint32_t seed) {
    for (int b = 0; b < 4; ++b) {
        const double at = barStart + b * beat;
        // The kick drops from 110 to 45 Hz within its 20 ms length and stays at 45 through the
        // release.
        if (b % 2 == 0) AddTone(clip, {at, 0.02, 110, 45, Wave::Sine, 0.6, {0.001, 0.09, 0.0, 0.05}}, true);
        if (b % 2 == 1) {
            Tone snare{at, 0.01, 1, 0, Wave::Noise, 0.22, {0.001, 0.08, 0.0, 0.05}};
            snare.lowpass = 4500;
            snare.seed = seed + b;
            AddTone(clip, snare, true);
        }
        for (double half : {0.0, 0.5}) {
            Tone hat{at + half * beat, 0.005, 1, 0, Wave::Noise, 0.06, {0.001, 0.025, 0.0, 0.02}};
            // Hats use offsets 31 to 38 and snares 1 and 3, so no two hits in a bar share a noise
            // seed.
            hat.seed = seed + 31 + b * 2 + int(half * 2);
            AddTone(clip, hat, true);
        }
    }
}

Tone LeadTone(Lead lead, double start, double length, int note) {
    Tone tone{start, length, NoteFrequency(note), 0, Wave::Triangle, 0.2, {0.01, 0.15, 0.7, 0.08}};
    switch (lead) {
    case Lead::Bell:
        tone.wave = Wave::Sine;
        tone.env = {0.003, 0.3, 0.15, 0.15};
        tone.volume = 0.26;
        break;
    case Lead::Flute:
        tone.vibratoDepth = 0.15;
        tone.env = {0.03, 0.2, 0.75, 0.08};
        break;
    case Lead::Pluck:
        tone.wave = Wave::Square;
        tone.duty = 0.35;
        tone.lowpass = 2600;
        tone.volume = 0.12;
        tone.env = {0.003, 0.12, 0.35, 0.06};
        break;
    }
    return tone;
}

// Rhythms in eighth notes: each entry is a note length (negative = rest).
const std::vector<std::vector<int>> kRhythms = {
    {2, 2, 2, 2}, {1, 1, 2, 2, 2}, {3, 1, 2, 2}, {2, 1, 1, 4}, {1, 1, 1, 1, 2, 2}, {4, 2, -2},
};

// Phrases store scale steps, so a repeated bar keeps the notes picked for its first-half chord
// even when the chord beneath has changed. Five bars give a half of two and play phrases 0, 1, 0,
// 1, 0.
void AddMelody(Clip& clip, const Song& song, const Key& key, double beat) {
    Random random(song.seed);
    const int bars = static_cast<int>(song.progression.size());
    // Phrase A is invented for the first half; the second half repeats it
    // with a new ending, which is what makes a short loop feel composed.
    const int half = std::max(1, bars / 2);
    std::vector<std::vector<std::pair<int, int>>> phrase(half);  // (length in eighths, scale step)
    int step = 7 + 2;                                            // start on the third, an octave up
    for (int bar = 0; bar < half; ++bar) {
        // The absolute lengths in every rhythm add up to eight eighths; a new entry must too, or
        // the melody drifts from the bar lines.
        const std::vector<int>& rhythm = kRhythms[random.Next(kRhythms.size())];
        const int chord = song.progression[bar];
        bool first = true;
        for (int length : rhythm) {
            if (first) {
                // Land on a chord tone at the start of each bar.
                const int target = 7 + chord + 2 * static_cast<int>(random.Next(3));
                step = target;
                first = false;
            } else {
                step += static_cast<int>(random.Next(5)) - 2;
                // Only the walking notes are held to this range; a bar's opening chord tone may
                // lie above it, and the next note is then pulled back.
                step = std::clamp(step, 5, 13);
            }
            phrase[bar].push_back({length, step});
        }
    }
    for (int bar = 0; bar < bars; ++bar) {
        const bool ending = bar == bars - 1;
        double at = bar * 4 * beat;
        const auto& notes = phrase[bar % half];
        for (size_t i = 0; i < notes.size(); ++i) {
            auto [length, s] = notes[i];
            if (ending && i + 1 == notes.size()) s = 7;  // resolve home before the loop restarts
            const double seconds = std::abs(length) * beat / 2;
            if (length > 0) AddTone(clip, LeadTone(song.lead, at, seconds * 0.9, key.Note(s)), true);
            // Rests advance the time as well, so the following note stays on its beat.
            at += seconds;
        }
    }
}

}  // namespace

Clip MusicLoop(const Song& song) {
    // At 120 bpm a beat lasts 0.5 s and a bar 2 s, so eight bars make a 16 s clip. bpm must be
    // positive.
    const double beat = 60.0 / song.bpm;
    const int bars = static_cast<int>(song.progression.size());
    Clip clip = MakeClip(kMusicRate, bars * 4 * beat);
    const Key key{song.root, song.minor ? kMinor : kMajor};
    for (int bar = 0; bar < bars; ++bar) {
        const double start = bar * 4 * beat;
        const int degree = song.progression[bar];
        AddBass(clip, key, degree, start, beat);
        AddChord(clip, key, degree, start, beat, song.arpeggio);
        if (song.drums) AddDrums(clip, start, beat, song.seed * 100 + bar);
    }
    AddMelody(clip, song, key, beat);
    AddEcho(clip, beat * 0.75, 0.18, true);
    Normalize(clip, 0.8);
    return clip;
}

}  // namespace soundgen
