/*
 * Small value types for vectors and colours, with the arithmetic, interpolation and angle
 * constants that go with them. The operators work channel by channel and return new values, apart
 * from the compound assignments. Equality is exact, float by float, with no tolerance.
 */
#pragma once
// Plain value types shared by every engine module.

#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vec2&) const = default;

    float Length() const { return std::sqrt(x * x + y * y); }
};

// Position and scale keep z: templates and the system read and write it.
struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Implicit, so a Vec2 fits wherever a Vec3 is expected, but z becomes 0: assigning a Vec2 to a
    // position drops the depth it held.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0.0f) {}

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;

    constexpr Vec2 xy() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

// Colour channels in 0..1, as tweens and tints work on them.
struct Color {
    // The default is opaque white, which changes nothing when multiplied in as a tint.
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr bool operator==(const Color&) const = default;

    static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        // 255 maps to 1 and 51 to 0.2. Inputs outside 0..255 are not clamped and give channels
        // outside 0..1.
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
};

// t is not clamped: Lerp(10, 20, 1.5f) gives 25. Pass t through Clamp01 where overshoot is
// unwanted.
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
// NaN fails both comparisons and comes back as NaN.
inline float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

}  // namespace engine
