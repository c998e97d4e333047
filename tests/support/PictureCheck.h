#pragma once
// How much of a screenshot is drawn: a blank, flat or half-drawn picture has
// few colours or many black pixels.

#include <cstddef>

namespace engine {
class Texture;
}

namespace kesh::test {

struct ColourSpread {
    size_t colours = 0;   // distinct coarse colours (gradients don't count every step)
    double lit = 0.0;     // share of samples that are not black
};

// Samples every 7th pixel of every 7th row.
ColourSpread MeasureColours(const engine::Texture& picture);

}  // namespace kesh::test
