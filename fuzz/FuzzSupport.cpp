/*
 * Builds the process-wide engine world on first use, over two temporary folders: one for data and
 * one searched for assets ahead of the authored ones. DataDir and WriteResource go through
 * SharedWorld first, so the engine is already set up when a target uses their files. World state
 * carries over from one input to the next.
 */
#include "fuzz/FuzzSupport.h"

#include "foundation/LobbyComponents.h"
#include "platform/PlatformComponents.h"
#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/services/Files.h"
#include "platform/services/Prefs.h"
#include "platform/services/Settings.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace kesh::fuzz {
namespace fs = std::filesystem;

namespace {

fs::path MakeTempDir(const char* stem) {
    // mkdtemp replaces the six X characters in place, so pattern holds the real folder name
    // afterwards.
    std::string pattern = (fs::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    return pattern;
}

struct Scratch {
    fs::path data = MakeTempDir("kesh-fuzz-data");
    fs::path assets = MakeTempDir("kesh-fuzz-assets");
    ~Scratch() {
        // The error code overloads keep a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(data, ec);
        fs::remove_all(assets, ec);
    }
};

Scratch& TheScratch() {
    // MakeWorld calls this while the world is still being built, so the scratch is complete first.
    // Statics are destroyed in reverse order, so the folders outlive the world.
    static Scratch scratch;
    return scratch;
}

fs::path SourceAssets() {
    // The environment variable names the source root and wins over the path compiled in.
    if (const char* dir = std::getenv("KESH_SOURCE_DIR")) return fs::path(dir) / "assets";
    return fs::path(KESH_SOURCE_ASSETS);
}

std::unique_ptr<engine::World> MakeWorld() {
    // Millions of runs: only errors would flood the output, and the
    // readers' own error lines are expected here.
    engine::Log::SetEcho(false);
    engine::RegisterPlatformComponents();
    RegisterLobbyComponents();
    const Scratch& scratch = TheScratch();
    engine::Files::SetDataDir(scratch.data);
    engine::Files::SetAlbumDir(scratch.data / "album");
    engine::Prefs::Open(scratch.data / "prefs.json");
    engine::Settings::Reset();
    engine::Random::Seed(1234);
    auto& resources = engine::Resources::Get();
    // Roots from earlier setup are dropped, then the scratch root goes in first so that its files
    // shadow authored ones.
    resources.ClearRoots();
    resources.AddRoot(scratch.assets);
    resources.AddRoot(SourceAssets());
    return std::make_unique<engine::World>();
}

}  // namespace

engine::World& SharedWorld() {
    static std::unique_ptr<engine::World> world = MakeWorld();
    return *world;
}

const fs::path& DataDir() {
    SharedWorld();
    return TheScratch().data;
}

fs::path WriteResource(std::string_view resourcePath, std::string_view extension, std::string_view bytes) {
    SharedWorld();
    fs::path file = TheScratch().assets / (std::string(resourcePath) + std::string(extension));
    // A resource path may contain folders: "Fuzz/Input" needs "Fuzz" to exist before the file can
    // be opened.
    fs::create_directories(file.parent_path());
    WriteFile(file, bytes);
    return file;
}

void WriteFile(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void RemoveResource(std::string_view resourcePath, std::string_view extension) {
    // Removing a file that is not there is no error.
    std::error_code ec;
    fs::remove(TheScratch().assets / (std::string(resourcePath) + std::string(extension)), ec);
}

// Depth equal to the limit passes: with limit 1, "[][]" gives false and "[[" gives true at its
// second bracket. Closers at depth 0 are ignored, so leading ones cannot offset later openers.
bool NestsDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    for (char c : text) {
        if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

}  // namespace kesh::fuzz
