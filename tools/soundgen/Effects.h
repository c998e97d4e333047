#pragma once
// Short sound effects, each a small recipe of tones. Pitch scales every
// frequency so one recipe gives several related sounds.

#include "tools/soundgen/Clip.h"

#include <vector>

namespace soundgen::effect {

constexpr int kRate = 44100;

Clip Click(double pitch = 1.0);
Clip Pop(double pitch = 1.0);
Clip Swoosh(bool rising);
Clip Bonk();
Clip Squish();
Clip Bell(const std::vector<int>& midiNotes, double spacing, double ring = 0.5);
Clip Sparkle(double seconds, uint32_t seed);
Clip Boom(double size);
Clip IceCrack();
Clip Clink();
Clip Thump();
Clip Rattle();
Clip PowerUp();
Clip MagicSweep();
Clip SparkleBoom();
Clip WarningBeeps();
Clip Fanfare(bool big);
Clip SadTune();
Clip StarDing(double pitch = 1.0);
Clip Coins();
Clip Purchase();
Clip Bounce(double pitch = 1.0);
Clip FallWhistle();
Clip BrickBreak();
Clip Buzz();
Clip Tick();

}  // namespace soundgen::effect
