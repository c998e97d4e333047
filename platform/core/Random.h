#pragma once
// The engine's shared random generator (seedable, so tests and --seed runs
// repeat) and a separate generator seeded from the clock.

#include <cstdint>
#include <random>

namespace engine::Random {

void Seed(uint32_t seed);
// [min, max) for ints, as game code expects of an index range.
int Range(int min, int maxExclusive);
// [min, max] for floats.
float Range(float min, float max);
// [0, 1].
float Value();
std::mt19937& Shared();

// A generator seeded from the clock, independent of the shared one.
std::mt19937 MakeClockSeeded();

}  // namespace engine::Random
