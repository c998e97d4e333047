/*
 * Measures how varied and how lit a picture is in one pass over a sparse grid of its pixels.
 */
#include "tests/support/PictureCheck.h"

#include "platform/assets/Texture.h"

#include <cstdint>
#include <set>

namespace kesh::test {

ColourSpread MeasureColours(const engine::Texture& picture) {
    std::set<uint32_t> colours;
    int lit = 0, samples = 0;
    for (int y = 0; y < picture.Height(); y += 7) {
        for (int x = 0; x < picture.Width(); x += 7) {
            const uint32_t rgba = picture.GetPixelRgba(x, y);
            colours.insert(rgba >> 12);
            // The low byte is masked out, so 0x000000ff counts as black.
            if ((rgba & 0xffffff00u) != 0) ++lit;
            ++samples;
        }
    }
    // An empty picture gives no samples and a share of 0.
    return {colours.size(), samples > 0 ? static_cast<double>(lit) / samples : 0.0};
}

}  // namespace kesh::test
