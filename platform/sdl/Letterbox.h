#pragma once
// The largest rectangle of the phone's aspect that fits a window, centred:
// the bars around it stay black and the engine screen is its size.

namespace engine::sdl {

struct Viewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const Viewport&) const = default;
};

// The portrait reference the canvas scaler expects.
inline constexpr int kPhoneWidth = 750;
inline constexpr int kPhoneHeight = 1334;

Viewport Letterbox(int drawableWidth, int drawableHeight, int aspectWidth = kPhoneWidth,
                   int aspectHeight = kPhoneHeight);

}  // namespace engine::sdl
