/*
 * Builds sound sample by sample and adds it to whatever a clip already holds, so tones can be
 * layered. AddTone runs an oscillator through an optional low-pass filter and an envelope, while
 * AddSyllable sums harmonics weighted by a vowel's formants and shares the same envelope. Both
 * accumulate phase instead of computing it from time, so glides and vibrato bend the pitch without
 * jumps in the waveform.
 */
#include "tools/soundgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

class NoiseSource {
public:
    explicit NoiseSource(uint32_t seed) : state_(seed * 747796405u + 2891336453u) {}
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The low 24 bits divided by 2^23 span 0 to just under 2, giving noise from -1 up to but
        // not including 1.
        return (state_ & 0xffffff) / double(0x800000) - 1.0;
    }

private:
    uint32_t state_;
};

// After the attack the level closes in on sustain exponentially, with about 5% of the distance
// left after decay seconds. The release fades from the level reached at length, so short notes do
// not jump: with length 0.02, attack 0.002, decay 0.09 and sustain 0 it starts at about 0.55.
double EnvelopeLevel(const Envelope& env, double t, double length) {
    const double attack = std::max(env.attack, 0.002);  // never a click
    auto held = [&](double at) {
        if (at < attack) return at / attack;
        const double sinceAttack = at - attack;
        if (env.decay <= 0) return env.sustain;
        return env.sustain + (1.0 - env.sustain) * std::exp(-sinceAttack / env.decay * 3.0);
    };
    if (t < length) return held(t);
    const double release = std::max(env.release, 0.004);
    const double fade = 1.0 - (t - length) / release;
    return fade > 0 ? held(length) * fade : 0.0;
}

// A square with duty 0.25 swings between 1.5 and -0.5, which averages zero but peaks above 1.
double Oscillate(Wave wave, double phase, double duty, NoiseSource& noise) {
    const double cycle = phase / kTwoPi - std::floor(phase / kTwoPi);
    switch (wave) {
    case Wave::Sine: return std::sin(phase);
    case Wave::Triangle: return 1.0 - 4.0 * std::abs(cycle - 0.5);
    // Offset so a narrow pulse has no DC, which would thump at note edges.
    case Wave::Square: return (cycle < duty ? 1.0 : -1.0) - (2.0 * duty - 1.0);
    case Wave::Saw: return 2.0 * cycle - 1.0;
    case Wave::Noise: return noise.Next();
    }
    return 0.0;
}

}  // namespace

// Note 69 is 440 Hz and twelve notes double the frequency, so note 60 is about 261.6 Hz.
double NoteFrequency(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

void AddTone(Clip& clip, const Tone& tone, bool wrap) {
    const size_t n = clip.samples.size();
    const double rate = clip.rate;
    const double total = tone.length + std::max(tone.env.release, 0.004);
    const size_t count = static_cast<size_t>(total * rate);
    const size_t first = static_cast<size_t>(std::max(0.0, tone.start) * rate);
    // Gliding in the logarithm covers equal intervals in equal times: halfway from 110 to 45 Hz
    // the pitch is about 70 Hz.
    const double glide = tone.freqEnd > 0 ? std::log(tone.freqEnd / tone.freq) : 0.0;
    // Share of the distance to the raw sample covered per step; 1.0 passes the tone through. A
    // 4500 Hz cut-off at rate 22050 gives about 0.72.
    const double smoothing = tone.lowpass > 0 ? 1.0 - std::exp(-kTwoPi * tone.lowpass / rate) : 1.0;
    NoiseSource noise(tone.seed);
    double phase = 0.0;
    double filtered = 0.0;
    for (size_t i = 0; i < count; ++i) {
        size_t at = first + i;
        if (at >= n) {
            if (!wrap) break;
            at %= n;
        }
        const double t = i / rate;
        const double progress = std::min(1.0, t / std::max(tone.length, 1e-6));
        double freq = tone.freq * std::exp(glide * progress);
        if (tone.vibratoDepth > 0)
            freq *= std::pow(2.0, tone.vibratoDepth / 12.0 * std::sin(kTwoPi * tone.vibratoRate * t));
        phase += kTwoPi * freq / rate;
        const double raw = Oscillate(tone.wave, phase, tone.duty, noise);
        filtered += smoothing * (raw - filtered);
        clip.samples[at] += static_cast<float>(filtered * tone.volume * EnvelopeLevel(tone.env, t, tone.length));
    }
}

// start must not be negative and both pitches must be above zero, since the logarithm and the
// harmonic loop's end depend on it. Samples past the clip's end are dropped.
void AddSyllable(Clip& clip, double start, double length, double f0, double f0End, Vowel v, double volume) {
    const size_t n = clip.samples.size();
    const double rate = clip.rate;
    const Envelope env{0.025, 0.1, 0.8, 0.09};
    const size_t count = static_cast<size_t>((length + env.release) * rate);
    const size_t first = static_cast<size_t>(start * rate);
    auto formant = [](double f, double centre, double width) {
        const double d = (f - centre) / width;
        return std::exp(-d * d);
    };
    double phase = 0.0;
    for (size_t i = 0; i < count && first + i < n; ++i) {
        const double t = i / rate;
        const double progress = std::min(1.0, t / length);
        double f = f0 * std::exp(std::log(f0End / f0) * progress);
        f *= std::pow(2.0, 0.25 / 12.0 * std::sin(kTwoPi * 5.5 * t));
        phase += kTwoPi * f / rate;
        double sample = 0.0;
        for (int k = 1; k * f < 4500.0; ++k) {
            const double h = k * f;
            // The 0.08 / k term keeps harmonics between the formants faintly audible.
            const double gain = 1.0 * formant(h, v.f1, 140) + 0.6 * formant(h, v.f2, 200) +
                                0.25 * formant(h, v.f3, 300) + 0.08 / k;
            sample += gain * std::sin(phase * k);
        }
        clip.samples[first + i] += static_cast<float>(sample * volume * 0.3 * EnvelopeLevel(env, t, length));
    }
}

}  // namespace soundgen
