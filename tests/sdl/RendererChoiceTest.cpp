// The window's renderer: accelerated with a GPU, SDL's software renderer
// where GL could only be software, and whatever SDL_RENDER_DRIVER names.
#include "platform/sdl/RendererChoice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::sdl::RendererChoice;

// Checks the choice between accelerated and software drawing in two halves. The first test feeds
// hand-built machine descriptions to the decision, so its results do not depend on the hardware it
// runs on. The second fills such a description by probing a folder in the temp directory that
// plays the part of the device folder.
TEST(RendererChoice, SoftwareOnlyWhereGlWouldBeSoftwareAndNothingIsNamed) {
    struct Case {
        const char* what;
        RendererChoice::Machine machine;
        bool software;
    };
    // The last case differs from "no GPU device" only in knownPlatform: a missing node counts
    // against the GPU only where such nodes are expected.
    const Case cases[] = {
        {"a GPU", {.gpuDevice = true, .knownPlatform = true}, false},
        {"no GPU device", {.knownPlatform = true}, true},
        {"software GL forced beside a GPU", {.gpuDevice = true, .softwareGlForced = true, .knownPlatform = true}, true},
        {"a renderer named by the user", {.driverNamed = true, .knownPlatform = true}, false},
        {"a platform without these device nodes", {}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RendererChoice::UseSoftware(c.machine), c.software) << c.what;
    }
}

TEST(RendererChoice, FindsDrmAndNvidiaDeviceNodes) {
    const fs::path dev = fs::temp_directory_path() / ("kesh-dev-" + std::to_string(::getpid()));
    fs::create_directories(dev / "dri");
    EXPECT_FALSE(RendererChoice::Look(dev).gpuDevice) << "an empty dri folder";
    // Each node is removed before the next is made, so every name has to be enough by itself.
    for (const char* node : {"dri/renderD128", "dri/card0", "nvidia0"}) {
        std::ofstream(dev / node).put('\0');
        EXPECT_TRUE(RendererChoice::Look(dev).gpuDevice) << node;
        fs::remove(dev / node);
    }
    fs::remove_all(dev);
    EXPECT_FALSE(RendererChoice::Look(dev).gpuDevice) << "no device folder";
}

}  // namespace
