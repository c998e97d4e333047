#include "platform/sdl/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

Viewport Letterbox(int drawableWidth, int drawableHeight, int aspectWidth, int aspectHeight) {
    if (drawableWidth <= 0 || drawableHeight <= 0 || aspectWidth <= 0 || aspectHeight <= 0) return {};
    const double aspect = static_cast<double>(aspectWidth) / aspectHeight;
    int width = drawableWidth;
    int height = static_cast<int>(std::lround(width / aspect));
    if (height > drawableHeight) {  // too tall: bars left and right
        height = drawableHeight;
        width = std::min(drawableWidth, static_cast<int>(std::lround(height * aspect)));
    }
    // A window within a pixel of the aspect uses all of it (450 x 800 is "the phone").
    if (drawableWidth - width <= 1) width = drawableWidth;
    if (drawableHeight - height <= 1) height = drawableHeight;
    return {(drawableWidth - width) / 2, (drawableHeight - height) / 2, width, height};
}

}  // namespace engine::sdl
