#pragma once
// Cell readers for the packaged tables and the small numeric helpers that the
// whole app shares. The readers raise std::invalid_argument on malformed text
// and std::out_of_range on values outside 32 bits; table loaders let those
// stop the load at the offending row.

#include "platform/core/Math.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// [hearts, gold coins, diamonds]; an amount not given is 0.
using RewardList = std::array<int, 3>;

class NumberMgr {
public:
    static constexpr int kHearts = 0;
    static constexpr int kGold = 1;
    static constexpr int kDiamonds = 2;

    // Trimmed decimal 32-bit integer; empty text gives 0.
    static int GetNewInt(std::string_view str);
    // Inverted flag: the cell 0 reads as true, any other number as false,
    // empty text as false.
    static bool GetBool(std::string_view str);
    // "idx~amount;idx~amount" with idx 0..2; later elements overwrite earlier
    // ones. Empty text gives [0, 0, 0].
    static RewardList GetRewardList(std::string_view str);

    // Uniform in [min, max], both included, from the engine's shared generator.
    static int GetRandom(int min, int max);
    // A coin picks the side: [min, max + 1] or [-max, -min - 1].
    static int GetPlusMinusRandom(int min, int max);

    // Degrees in (-90, 270]: 90 when from_ lies along +x of to_, 180 along +y,
    // 0 along -y. Two equal points have no direction; they give 90.
    static float GetAngle(engine::Vec2 from_, engine::Vec2 to_);
    // Quadratic Bezier point; t is not clamped.
    static engine::Vec3 GetBezierPoint(float t, engine::Vec3 start, engine::Vec3 center, engine::Vec3 end);
    // "1970年01月01日": the local date of a Unix time in seconds.
    static std::string GetTime(int64_t time);

    // Optional white space, optional sign, decimal digits, optional white
    // space, within 32 bits. False (and `out` untouched) for anything else.
    static bool TryParseInt(std::string_view str, int& out);
    // White space as the readers trim it: tab, LF, VT, FF, CR and space.
    static std::string_view Trim(std::string_view str);
};
