/*
 * Makes silent clips and reshapes them in place, working in samples converted from seconds through
 * the clip's own rate.
 */
#include "tools/soundgen/Clip.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

Clip MakeClip(int rate, double seconds) {
    Clip clip;
    clip.rate = rate;
    // At least one sample is kept, even for zero or negative seconds.
    clip.samples.assign(static_cast<size_t>(std::max(1.0, std::round(seconds * rate))), 0.0f);
    return clip;
}

void Normalize(Clip& clip, double peak) {
    float loudest = 0.0f;
    for (float s : clip.samples) loudest = std::max(loudest, std::abs(s));
    if (loudest <= 1e-9f) return;
    const float gain = static_cast<float>(peak / loudest);
    for (float& s : clip.samples) s *= gain;
}

void FadeOut(Clip& clip, double seconds) {
    const size_t n = clip.samples.size();
    const size_t count = std::min(n, static_cast<size_t>(seconds * clip.rate));
    // i counts back from the end, so the last sample becomes exactly 0.
    for (size_t i = 0; i < count; ++i) clip.samples[n - 1 - i] *= static_cast<float>(i) / count;
}

void AddEcho(Clip& clip, double delaySeconds, double feedback, bool wrap) {
    const size_t n = clip.samples.size();
    const size_t delay = static_cast<size_t>(delaySeconds * clip.rate);
    if (delay == 0 || delay >= n) return;
    // Two passes over a loop let the echo of the end reach the start.
    const int passes = wrap ? 2 : 1;
    std::vector<float> wet(n, 0.0f);
    for (int pass = 0; pass < passes; ++pass)
        for (size_t i = 0; i < n; ++i) {
            const size_t from = (i + n - delay) % n;
            if (!wrap && i < delay) continue;
            // Reading wet as well as the clip makes echoes repeat: with feedback 0.5 a sample
            // returns at 0.5 after one delay and 0.25 after two.
            wet[i] = static_cast<float>((clip.samples[from] + wet[from]) * feedback);
        }
    for (size_t i = 0; i < n; ++i) clip.samples[i] += wet[i];
}

}  // namespace soundgen
