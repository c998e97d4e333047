#pragma once
// Writes offscreen screenshots of real screens to the build folder's
// screens/ and checks their colours, so a broken or blank screen fails a
// test and anyone can look at the pictures after a test run.

#include "platform/core/World.h"
#include "platform/sdl/OffscreenTarget.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kesh::test {

// A colour the screen must show, and on how many sampled pixels at least.
struct ExpectedColour {
    uint32_t rgb;  // 0xRRGGBB
    int minSamples = 20;
};

class ScreenShots {
public:
    static std::filesystem::path Folder();

    // Saves `name`.png and checks it: not blank, many colours, and every
    // expected colour present (within a small tolerance).
    void Take(engine::World& world, const std::string& name, const std::vector<ExpectedColour>& expected);

    // The picture of the last shot.
    const engine::sdl::OffscreenTarget& Last() const { return *target_; }

private:
    std::unique_ptr<engine::sdl::OffscreenTarget> target_;
};

// Samples within `tolerance` per channel of `rgb` in the rect [x0,x1) x [y0,y1), every `step` pixels.
int CountColour(const engine::sdl::OffscreenTarget& picture, uint32_t rgb, int tolerance, int x0, int y0, int x1,
                int y1, int step = 3);

}  // namespace kesh::test
