/*
 * Draws numbers from one process-wide Mersenne Twister. Seed restarts its sequence and each draw
 * advances it, so the order of calls decides who gets which value.
 */
#include "platform/core/Random.h"

#include <chrono>

namespace engine::Random {

std::mt19937& Shared() {
    // The fixed seed makes runs that never call Seed repeat.
    static std::mt19937 generator(12345u);
    return generator;
}

void Seed(uint32_t seed) { Shared().seed(seed); }

int Range(int min, int maxExclusive) {
    // An empty range returns min without drawing; Range(0, 3) gives 0, 1 or 2.
    if (maxExclusive <= min) return min;
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(Shared());
}

float Range(float min, float max) {
    if (max <= min) return min;
    return std::uniform_real_distribution<float>(min, max)(Shared());
}

float Value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(Shared()); }

std::mt19937 MakeClockSeeded() {
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::seed_seq seq{static_cast<uint32_t>(ticks), static_cast<uint32_t>(ticks >> 32)};
    return std::mt19937(seq);
}

}  // namespace engine::Random
