/*
 * Builds short sound effects by mixing tones and noise bursts into a silent clip of fixed length.
 * The usual path is MakeClip, then layers through AddTone, Strike or Burst, then Done, which sets
 * the peak and fades the end. Because Done rescales the sum, the volumes inside a recipe matter
 * only relative to each other; loudness is set by the peak passed to Done. Some effects mix in
 * other finished effects sample by sample, which relies on them all using kRate.
 */
#include "tools/soundgen/Effects.h"

#include "tools/soundgen/Synth.h"

#include <algorithm>

namespace soundgen::effect {
namespace {

// A struck bell: a sine with a quiet inharmonic partial and a long decay.
void Strike(Clip& clip, double start, double freq, double volume, double ring) {
    Tone body{start, 0.01, freq, 0, Wave::Sine, volume, {0.002, ring, 0.0, 0.05}};
    AddTone(clip, body);
    // The partial lies at 2.76 times the note, so it is no whole multiple: 1000 Hz brings 2760 Hz.
    // It rings 0.4 times as long at a quarter of the volume, which leaves the plain sine at the
    // end.
    Tone partial{start, 0.01, freq * 2.76, 0, Wave::Sine, volume * 0.25, {0.002, ring * 0.4, 0.0, 0.03}};
    AddTone(clip, partial);
}

void Burst(Clip& clip, double start, double length, double lowpass, double volume, uint32_t seed) {
    Tone noise{start, 0.005, 1, 0, Wave::Noise, volume, {0.002, length, 0.0, 0.03}};
    noise.lowpass = lowpass;
    noise.seed = seed;
    AddTone(clip, noise);
}

Clip Done(Clip clip, double peak = 0.85) {
    // Scaling comes before the fade, and the fade touches just the last 10 ms, so a peak earlier
    // in the clip keeps the asked level.
    Normalize(clip, peak);
    FadeOut(clip, 0.01);
    return clip;
}

}  // namespace

Clip Click(double pitch) {
    Clip clip = MakeClip(kRate, 0.08);
    AddTone(clip, {0, 0.02, 1400 * pitch, 700 * pitch, Wave::Sine, 0.8, {0.001, 0.02, 0.0, 0.02}});
    Burst(clip, 0, 0.006, 5000, 0.3, 3);
    return Done(clip, 0.7);
}

Clip Pop(double pitch) {
    Clip clip = MakeClip(kRate, 0.16);
    AddTone(clip, {0, 0.06, 380 * pitch, 1100 * pitch, Wave::Sine, 0.8, {0.002, 0.05, 0.2, 0.05}});
    AddTone(clip, {0.01, 0.04, 760 * pitch, 2000 * pitch, Wave::Triangle, 0.2, {0.002, 0.03, 0.0, 0.03}});
    return Done(clip);
}

Clip Swoosh(bool rising) {
    Clip clip = MakeClip(kRate, 0.32);
    // Overlapping noise bands stand in for a moving filter.
    for (int i = 0; i < 6; ++i) {
        // Rising, the six cutoffs go from 600 to 5100; falling, from 6000 to 1500. A seventh band
        // would take the falling one down to 600.
        const double cutoff = rising ? 600.0 + i * 900 : 6000.0 - i * 900;
        Tone band{i * 0.035, 0.06, 1, 0, Wave::Noise, 0.4, {0.03, 0.06, 0.3, 0.08}};
        band.lowpass = cutoff;
        // Each band has its own seed so that the overlapping bands do not repeat one noise.
        band.seed = 10 + i;
        AddTone(clip, band);
    }
    return Done(clip, 0.6);
}

Clip Bonk() {
    Clip clip = MakeClip(kRate, 0.36);
    Tone first{0, 0.09, 330, 300, Wave::Square, 0.35, {0.003, 0.05, 0.6, 0.04}};
    first.lowpass = 1500;
    AddTone(clip, first);
    // The copy keeps the wave, volume and lowpass; only time and pitch change. It starts at 0.13,
    // after the first tone's 0.09 seconds, and is lower, 247 to 220 Hz.
    Tone second = first;
    second.start = 0.13;
    second.freq = 247;
    second.freqEnd = 220;
    second.length = 0.14;
    AddTone(clip, second);
    return Done(clip, 0.7);
}

Clip Squish() {
    Clip clip = MakeClip(kRate, 0.32);
    Tone wobble{0, 0.2, 320, 110, Wave::Sine, 0.8, {0.005, 0.1, 0.5, 0.08}};
    wobble.vibratoDepth = 3;
    wobble.vibratoRate = 18;
    AddTone(clip, wobble);
    Burst(clip, 0, 0.12, 900, 0.25, 5);
    return Done(clip);
}

Clip Bell(const std::vector<int>& midiNotes, double spacing, double ring) {
    // The length leaves 1.6 rings of room beyond the last slot: two notes 0.06 apart with ring 0.3
    // need 0.12 + 0.48 = 0.6 seconds. An empty list gives only silence.
    Clip clip = MakeClip(kRate, spacing * midiNotes.size() + ring * 1.6);
    for (size_t i = 0; i < midiNotes.size(); ++i) Strike(clip, i * spacing, NoteFrequency(midiNotes[i]), 0.5, ring);
    return Done(clip);
}

Clip Sparkle(double seconds, uint32_t seed) {
    Clip clip = MakeClip(kRate, seconds + 0.3);
    const int pentatonic[] = {84, 86, 88, 91, 93, 96, 98, 100};
    // Unsigned arithmetic wraps, so a seed gives the same notes on each run.
    uint32_t state = seed * 2654435761u + 7;
    for (int i = 0; i < int(seconds * 28); ++i) {
        state = state * 1664525u + 1013904223u;
        // The index comes from the upper bits because the low bits of such a generator repeat
        // after short cycles.
        const int note = pentatonic[(state >> 16) % 8];
        // Strikes come 28 to the second and fade to about half: over 0.5 seconds there are 14,
        // from 0.18 down to about 0.096.
        Strike(clip, i / 28.0, NoteFrequency(note), 0.18 * (1.0 - 0.5 * i / (seconds * 28)), 0.15);
    }
    return Done(clip, 0.7);
}

Clip Boom(double size) {
    // Size sets length and brightness together: 0.7 gives 0.85 seconds and a noise cutoff of 1050.
    Clip clip = MakeClip(kRate, 0.5 + 0.5 * size);
    AddTone(clip, {0, 0.05, 130, 38, Wave::Sine, 1.0, {0.002, 0.25 * size + 0.1, 0.0, 0.1}});
    Burst(clip, 0, 0.25 + 0.3 * size, 700 + 500 * size, 0.9, 21);
    Burst(clip, 0, 0.05, 6000, 0.3, 22);
    return Done(clip, 0.9);
}

Clip IceCrack() {
    Clip clip = MakeClip(kRate, 0.5);
    // Four bursts 35 ms apart, seeded 30 to 33 so that each crack differs.
    for (int i = 0; i < 4; ++i) Burst(clip, i * 0.035, 0.03, 7000, 0.5, 30 + i);
    Strike(clip, 0.0, 2350, 0.3, 0.25);
    Strike(clip, 0.05, 3100, 0.25, 0.2);
    Strike(clip, 0.1, 2790, 0.2, 0.2);
    return Done(clip);
}

Clip Clink() {
    Clip clip = MakeClip(kRate, 0.35);
    // Two hits, the second with its partials 6 percent higher, so 1830 becomes about 1940 Hz.
    for (double start : {0.0, 0.09}) {
        for (double f : {1830.0, 2740.0, 4120.0})
            AddTone(clip, {start, 0.005, f * (start > 0 ? 1.06 : 1.0), 0, Wave::Sine, 0.25, {0.001, 0.09, 0.0, 0.03}});
        Burst(clip, start, 0.01, 8000, 0.15, 40);
    }
    return Done(clip, 0.75);
}

Clip Thump() {
    Clip clip = MakeClip(kRate, 0.45);
    AddTone(clip, {0, 0.04, 180, 50, Wave::Sine, 1.0, {0.001, 0.18, 0.0, 0.08}});
    Burst(clip, 0, 0.08, 2500, 0.6, 50);
    Burst(clip, 0.05, 0.05, 7000, 0.3, 51);
    return Done(clip, 0.9);
}

Clip Rattle() {
    Clip clip = MakeClip(kRate, 0.7);
    for (int i = 0; i < 12; ++i) {
        const double at = i * 0.045;
        // The pitch cycles through 900, 1130, 1360 and 1590 Hz, three times over the twelve hits.
        AddTone(clip, {at, 0.01, 900.0 + (i % 4) * 230, 0, Wave::Triangle, 0.25, {0.001, 0.03, 0.0, 0.02}});
        Burst(clip, at, 0.02, 4000, 0.2, 60 + i);
    }
    // Swoosh comes back already scaled to a peak of 0.6, so at 0.4 it adds at most 0.24. The loop
    // stops at the shorter clip, and the rattle keeps its own length.
    Clip swoosh = Swoosh(true);
    for (size_t i = 0; i < swoosh.samples.size() && i < clip.samples.size(); ++i)
        clip.samples[i] += swoosh.samples[i] * 0.4f;
    return Done(clip, 0.75);
}

Clip PowerUp() {
    Clip clip = MakeClip(kRate, 0.55);
    const int notes[] = {60, 64, 67, 72, 76};
    for (int i = 0; i < 5; ++i) {
        // Steps start every 60 ms but last 70, so neighbours overlap a little and the run has no
        // gaps.
        Tone step{i * 0.06, 0.07, NoteFrequency(notes[i]), 0, Wave::Square, 0.3, {0.003, 0.04, 0.5, 0.05}};
        step.lowpass = 3000;
        step.duty = 0.3;
        AddTone(clip, step);
    }
    // 0.3 is 5 * 0.06, the slot right after the last step; a longer run of notes must move it.
    Strike(clip, 0.3, NoteFrequency(84), 0.4, 0.2);
    return Done(clip);
}

Clip MagicSweep() {
    Clip clip = MakeClip(kRate, 0.8);
    Tone sweep{0, 0.5, 300, 1600, Wave::Saw, 0.4, {0.05, 0.3, 0.6, 0.2}};
    sweep.lowpass = 2500;
    sweep.vibratoDepth = 0.5;
    sweep.vibratoRate = 9;
    AddTone(clip, sweep);
    // Sparkle(0.5) lasts 0.8 seconds, the same as this clip, so its tail is kept.
    Clip sparkle = Sparkle(0.5, 3);
    for (size_t i = 0; i < sparkle.samples.size() && i < clip.samples.size(); ++i)
        clip.samples[i] += sparkle.samples[i] * 0.5f;
    return Done(clip);
}

Clip SparkleBoom() {
    Clip clip = Boom(0.6);
    Clip sparkle = Sparkle(0.6, 9);
    // The sparkle lasts 0.9 seconds and the boom 0.8, so the clip is extended first; the loop
    // below then needs no check against its length.
    clip.samples.resize(std::max(clip.samples.size(), sparkle.samples.size()), 0.0f);
    for (size_t i = 0; i < sparkle.samples.size(); ++i) clip.samples[i] += sparkle.samples[i] * 0.6f;
    return Done(clip, 0.9);
}

Clip WarningBeeps() {
    Clip clip = MakeClip(kRate, 0.9);
    // Beeps start at 0, 0.26 and 0.52, leaving 0.14 seconds between one's length and the next.
    for (int i = 0; i < 3; ++i) {
        Tone beep{i * 0.26, 0.12, 880, 0, Wave::Square, 0.3, {0.004, 0.05, 0.8, 0.03}};
        beep.lowpass = 2800;
        AddTone(clip, beep);
    }
    return Done(clip, 0.7);
}

Clip Fanfare(bool big) {
    Clip clip = MakeClip(kRate, big ? 1.9 : 1.4);
    const std::vector<std::pair<int, double>> melody =
        big ? std::vector<std::pair<int, double>>{{67, 0.12}, {72, 0.12}, {76, 0.12}, {79, 0.3}, {76, 0.12}, {79, 0.7}}
            : std::vector<std::pair<int, double>>{{67, 0.12}, {72, 0.12}, {76, 0.12}, {79, 0.7}};
    double at = 0.0;
    for (const auto& [note, length] : melody) {
        // Each note sounds twice, 0.4 percent apart, and the slow beating thickens it.
        for (double detune : {1.0, 1.004}) {
            Tone brass{at, length, NoteFrequency(note) * detune, 0, Wave::Saw, 0.2, {0.02, 0.1, 0.7, 0.12}};
            brass.lowpass = 2400;
            brass.vibratoDepth = length > 0.2 ? 0.2 : 0.0;
            AddTone(clip, brass);
        }
        // After the loop, at lies 0.02 past the last note, so the chord's at - 0.72 is that note's
        // start. This holds because both melodies end on a 0.7 second note; changing that length
        // means changing the 0.72.
        at += length + 0.02;
    }
    // A chord under the last note.
    for (int note : {60, 64, 67})
        AddTone(clip, {at - 0.72, 0.6, NoteFrequency(note), 0, Wave::Triangle, 0.2, {0.02, 0.2, 0.6, 0.3}});
    return Done(clip);
}

Clip SadTune() {
    Clip clip = MakeClip(kRate, 1.8);
    const int notes[] = {67, 66, 65, 64};
    for (int i = 0; i < 4; ++i) {
        const double length = i == 3 ? 0.7 : 0.26;
        // Only the last note gets an end frequency: it slides from note 64 to 63 over 0.7 seconds.
        // The first three last 0.26 of their 0.3 second slots.
        Tone horn{i * 0.3, length, NoteFrequency(notes[i]), i == 3 ? NoteFrequency(63) : 0, Wave::Saw, 0.35,
                  {0.03, 0.1, 0.7, 0.2}};
        horn.lowpass = 1300;
        horn.vibratoDepth = i == 3 ? 0.5 : 0.1;
        AddTone(clip, horn);
    }
    return Done(clip);
}

Clip StarDing(double pitch) {
    Clip clip = MakeClip(kRate, 0.7);
    Strike(clip, 0, NoteFrequency(84) * pitch, 0.6, 0.35);
    // Seven semitones higher, 40 ms later and at half volume, so it colours the first strike
    // without covering it.
    Strike(clip, 0.04, NoteFrequency(91) * pitch, 0.3, 0.3);
    return Done(clip);
}

Clip Coins() {
    Clip clip = MakeClip(kRate, 0.7);
    for (int i = 0; i < 4; ++i) {
        Strike(clip, i * 0.07, NoteFrequency(i % 2 == 0 ? 95 : 100), 0.4, 0.18);
    }
    return Done(clip);
}

Clip Purchase() {
    // Coins and Pop are both finished at a peak of 0.85; their sum can exceed that, so Done runs
    // again on the mix.
    Clip clip = Coins();
    Clip pop = Pop(0.8);
    for (size_t i = 0; i < pop.samples.size() && i < clip.samples.size(); ++i) clip.samples[i] += pop.samples[i] * 0.6f;
    return Done(clip);
}

Clip Bounce(double pitch) {
    Clip clip = MakeClip(kRate, 0.12);
    AddTone(clip, {0, 0.02, 700 * pitch, 520 * pitch, Wave::Triangle, 0.7, {0.001, 0.04, 0.0, 0.03}});
    Burst(clip, 0, 0.01, 4000, 0.2, 70);
    return Done(clip, 0.7);
}

Clip FallWhistle() {
    Clip clip = MakeClip(kRate, 0.75);
    AddTone(clip, {0, 0.5, 900, 180, Wave::Sine, 0.6, {0.01, 0.3, 0.8, 0.05}});
    // The thud starts at 0.55, just after the whistle's half second of falling pitch.
    AddTone(clip, {0.55, 0.03, 120, 45, Wave::Sine, 0.9, {0.001, 0.1, 0.0, 0.05}});
    return Done(clip);
}

Clip BrickBreak() {
    Clip clip = MakeClip(kRate, 0.22);
    Burst(clip, 0, 0.09, 3500, 0.8, 80);
    // A duller second burst begins while the first still sounds.
    Burst(clip, 0.03, 0.05, 2000, 0.5, 81);
    AddTone(clip, {0, 0.03, 520, 260, Wave::Square, 0.2, {0.001, 0.04, 0.0, 0.03}});
    return Done(clip, 0.8);
}

Clip Buzz() {
    Clip clip = MakeClip(kRate, 0.4);
    // Two equal buzzes, the second 0.18 seconds after the first, so about 0.06 seconds separate
    // their lengths.
    for (double start : {0.0, 0.18}) {
        Tone buzz{start, 0.12, 150, 140, Wave::Square, 0.4, {0.004, 0.05, 0.8, 0.03}};
        buzz.lowpass = 1800;
        AddTone(clip, buzz);
    }
    return Done(clip, 0.7);
}

Clip Tick() {
    // Kept very short: it plays only while the channel is free.
    Clip clip = MakeClip(kRate, 0.06);
    AddTone(clip, {0, 0.01, 520, 300, Wave::Sine, 0.6, {0.001, 0.02, 0.0, 0.02}});
    // A peak of 0.55 is the lowest in these effects, which keeps the tick behind the others.
    return Done(clip, 0.55);
}

}  // namespace soundgen::effect
