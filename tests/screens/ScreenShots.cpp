/*
 * Renders a world offscreen, saves the picture as a PNG and samples its pixels to tell a real
 * screen from a blank or broken one. Take stores the picture in the target that Last() later
 * returns, then runs general checks on a coarse grid and counts each expected colour on a finer
 * one. Failed colour checks are reported without stopping, so one run names all that are missing.
 */
#include "tests/screens/ScreenShots.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace kesh::test {

namespace {

int Channel(uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xff); }

// Compares red, green and blue one by one and ignores alpha; rgb is shifted up by 8 to line up
// with 0xRRGGBBAA. With a tolerance of 6, 0xf9 still matches 0xff and 0xf8 does not.
bool Near(uint32_t rgba, uint32_t rgb, int tolerance) {
    for (int shift : {8, 16, 24}) {
        if (std::abs(Channel(rgba, shift) - Channel(rgb << 8, shift)) > tolerance) return false;
    }
    return true;
}

}  // namespace

std::filesystem::path ScreenShots::Folder() { return std::filesystem::path(KESH_SCREENS_DIR); }

int CountColour(const engine::sdl::OffscreenTarget& picture, uint32_t rgb, int tolerance, int x0, int y0, int x1,
                int y1, int step) {
    int count = 0;
    // The rect is clipped to the picture, so one that lies outside it counts 0. step must be
    // positive for the loops to end.
    for (int y = std::max(0, y0); y < std::min(y1, picture.Height()); y += step) {
        for (int x = std::max(0, x0); x < std::min(x1, picture.Width()); x += step) {
            count += Near(picture.PixelRgba(x, y), rgb, tolerance);
        }
    }
    return count;
}

void ScreenShots::Take(engine::World& world, const std::string& name, const std::vector<ExpectedColour>& expected) {
    SCOPED_TRACE(name);
    std::filesystem::create_directories(Folder());
    std::string error;
    // Stops here on failure, because target_ is dereferenced next.
    ASSERT_TRUE(engine::sdl::SaveScreenshot(world, target_, Folder() / (name + ".png"), error)) << error;
    const auto& picture = *target_;
    std::set<uint32_t> colours;
    int lit = 0, samples = 0;
    for (int y = 0; y < picture.Height(); y += 5) {
        for (int x = 0; x < picture.Width(); x += 5) {
            const uint32_t rgba = picture.PixelRgba(x, y);
            // Dropping 12 bits removes alpha and the low half of blue, so tiny differences in blue
            // do not count as new colours.
            colours.insert(rgba >> 12);
            lit += (rgba & 0xffffff00u) != 0;
            ++samples;
        }
    }
    EXPECT_GT(colours.size(), 150u) << "too few colours: not the screen's art";
    // A 750 x 1334 picture gives 150 * 267 = 40050 samples, of which more than 36045 must not be
    // pure black.
    EXPECT_GT(lit, samples * 9 / 10) << "mostly black: something is not drawn";
    for (const ExpectedColour& c : expected) {
        EXPECT_GE(CountColour(picture, c.rgb, 6, 0, 0, picture.Width(), picture.Height()), c.minSamples)
            << std::hex << "colour #" << c.rgb << " missing";
    }
}

}  // namespace kesh::test
