/*
 * Tests the packer that places sprites on an atlas page. One test runs over several lists of sizes
 * and checks margins and distances from the returned places and page size; another covers input
 * that must be refused. No exact positions are expected, so the layout may change as long as those
 * rules hold.
 */
#include "tools/artgen/AtlasPacker.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

using artgen::PackShelves;
using artgen::PackSize;

struct PackCase {
    const char* name;
    std::vector<PackSize> sizes;
};

class AtlasPacker : public ::testing::TestWithParam<PackCase> {};

// Every sprite keeps its padding inside the page and away from every other
// sprite's padding: filtering at one sprite's edge must never reach another.
TEST_P(AtlasPacker, PlacesEverySpriteInsideThePageWithoutTouching) {
    const std::vector<PackSize>& sizes = GetParam().sizes;
    const int padding = 2;
    const artgen::PackResult result = PackShelves(sizes, padding);
    // Places come back in the order of the input, so index i pairs a size with its place. The
    // ASSERT keeps the loops from reading past a short result.
    ASSERT_EQ(result.places.size(), sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        const auto& a = result.places[i];
        EXPECT_GE(a.x, padding);
        EXPECT_GE(a.y, padding);
        EXPECT_LE(a.x + sizes[i].w + padding, result.width) << "sprite " << i;
        EXPECT_LE(a.y + sizes[i].h + padding, result.height) << "sprite " << i;
        for (size_t j = i + 1; j < sizes.size(); ++j) {
            const auto& b = result.places[j];
            // Both sprites bring their own padding, so twice the padding must lie between them on
            // at least one axis. A sprite 10 wide at x 2 keeps its neighbour to the right at 2 +
            // 10 + 4 = 16 or beyond.
            const bool apart = a.x + sizes[i].w + 2 * padding <= b.x || b.x + sizes[j].w + 2 * padding <= a.x ||
                               a.y + sizes[i].h + 2 * padding <= b.y || b.y + sizes[j].h + 2 * padding <= a.y;
            EXPECT_TRUE(apart) << "sprites " << i << " and " << j << " overlap";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, AtlasPacker,
    ::testing::Values(PackCase{"one", {{10, 10}}},
                      PackCase{"sameHeights", std::vector<PackSize>(40, PackSize{128, 128})},
                      PackCase{"mixed", {{750, 60}, {4, 4}, {300, 240}, {96, 64}, {128, 128}, {8, 8}, {200, 48}, {64, 24}}},
                      PackCase{"oneWide", {{1000, 20}, {20, 1000}, {500, 500}}},
                      PackCase{"manySmall", std::vector<PackSize>(300, PackSize{17, 9})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AtlasPackerLimits, RefusesWhatCannotFitAndEmptySprites) {
    EXPECT_THROW(PackShelves({{5000, 10}}, 2), std::runtime_error);
    // A side of 1000 is accepted in the oneWide case above, so here it is the total of 64 such
    // squares that must be refused, not a single sprite.
    EXPECT_THROW(PackShelves(std::vector<PackSize>(64, PackSize{1000, 1000}), 2), std::runtime_error);
    EXPECT_THROW(PackShelves({{10, 0}}, 2), std::runtime_error);
}

}  // namespace
