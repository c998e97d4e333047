#pragma once
// World units against reference pixels: one world unit is 100 pixels of the
// 750 x 1334 reference screen (and 100 pixels of a sprite), so the reference
// screen is 7.5 x 13.34 units and a camera of orthographic size 6.67 shows
// exactly its height.

namespace engine::render {

inline constexpr float kPixelsPerUnit = 100.0f;
inline constexpr float kReferenceWidth = 750.0f;
inline constexpr float kReferenceHeight = 1334.0f;
inline constexpr float kReferenceOrthographicSize = kReferenceHeight * 0.5f / kPixelsPerUnit;

}  // namespace engine::render
