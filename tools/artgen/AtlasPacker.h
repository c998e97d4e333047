#pragma once
// Places rectangles on one atlas page. Pure geometry, so it is tested alone.

#include <vector>

namespace artgen {

struct PackSize {
    int w = 0;
    int h = 0;
};

struct PackPlace {
    int x = 0;
    int y = 0;
};

struct PackResult {
    int width = 0;
    int height = 0;
    std::vector<PackPlace> places;  // same order as the sizes given
};

// Shelf packing, tallest first. Every rectangle keeps `padding` free pixels on
// each side (the writer fills them with the sprite's edge so filtering never
// reads a neighbour). Tries several page widths and keeps the page with the
// shortest longer side, then the smallest area.
// Throws std::runtime_error when the sprites cannot fit in maxSide x maxSide.
PackResult PackShelves(const std::vector<PackSize>& sizes, int padding, int maxSide = 4096);

}  // namespace artgen
