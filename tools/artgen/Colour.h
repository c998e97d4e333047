#pragma once
// Colours as plain data, in the 0..1 range Cairo works in.

#include <algorithm>
#include <cstdint>

namespace artgen {

struct Colour {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    double a = 1.0;
};

constexpr Colour Hex(uint32_t rgb, double alpha = 1.0) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

constexpr Colour Mix(Colour from, Colour to, double t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

// Lighter and darker keep the hue; the outline of every shape is its base
// colour darkened, which is what holds the style together.
constexpr Colour Lighter(Colour c, double t) { return Mix(c, Colour{1, 1, 1, c.a}, t); }
constexpr Colour Darker(Colour c, double t) { return Mix(c, Colour{0, 0, 0, c.a}, t); }
constexpr Colour WithAlpha(Colour c, double a) { return {c.r, c.g, c.b, a}; }

// The palette every sheet draws from.
namespace palette {
constexpr Colour White = Hex(0xffffff);
constexpr Colour Ink = Hex(0x3b2a4a);  // outlines and dark details
constexpr Colour Cream = Hex(0xfff4dc);
constexpr Colour Red = Hex(0xff4d5e);
constexpr Colour Orange = Hex(0xff9a2e);
constexpr Colour Yellow = Hex(0xffd23f);
constexpr Colour Gold = Hex(0xffb81c);
constexpr Colour Green = Hex(0x5fd35a);
constexpr Colour Mint = Hex(0x3fe0b5);
constexpr Colour Sky = Hex(0x4fc3ff);
constexpr Colour Blue = Hex(0x3a7bff);
constexpr Colour Purple = Hex(0xa35cff);
constexpr Colour Pink = Hex(0xff7fc8);
constexpr Colour Brown = Hex(0xb5703a);
constexpr Colour Grey = Hex(0xa9b0bd);
constexpr Colour Skin = Hex(0xffd7b5);
}  // namespace palette

}  // namespace artgen
