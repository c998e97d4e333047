#pragma once
// A mono clip of float samples in -1..1, plus the tools that shape it.

#include <cstdint>
#include <vector>

namespace soundgen {

struct Clip {
    int rate = 44100;
    std::vector<float> samples;

    double Seconds() const { return rate > 0 ? double(samples.size()) / rate : 0.0; }
};

Clip MakeClip(int rate, double seconds);

// Scales the clip so its loudest sample is `peak` (silence stays silence).
void Normalize(Clip& clip, double peak = 0.89);

// Ramps the last `seconds` down to silence, so a one-shot ends without a click.
void FadeOut(Clip& clip, double seconds);

// Feedback echo; with wrap the echoes run on from the start (for loops).
void AddEcho(Clip& clip, double delaySeconds, double feedback, bool wrap = false);

}  // namespace soundgen
