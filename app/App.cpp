/*
 * Sets the app up in a fixed order, then steps an optional script and the world frame by frame
 * until something asks to stop. Settings come first because the folders and the fixed time step
 * are read from them. The script is read before the front end exists, so an unreadable one ends
 * the run without opening a window. Exit status 2 means the set-up failed, 1 that a script command
 * failed, 0 otherwise.
 */
#include "app/App.h"

#include "app/FrontEnd.h"
#include "app/SceneRegistry.h"
#include "app/ScriptRunner.h"
#include "app/UiScriptDriver.h"
#include "foundation/LobbyComponents.h"
#include "platform/PlatformComponents.h"
#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/services/Files.h"
#include "platform/services/Prefs.h"
#include "platform/services/Settings.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <memory>

namespace kesh::app {
namespace fs = std::filesystem;

namespace {

// The command-line file wins over KESH_SETTINGS, and an empty variable counts as unset. With
// neither, no file is loaded.
void LoadSettings(const AppOptions& options) {
    std::string file = options.settings;
    if (file.empty()) {
        if (const char* env = std::getenv("KESH_SETTINGS"); env && *env) file = env;
    }
    if (!file.empty()) engine::Settings::Load(file);
}

void SetUpFolders(const AppOptions& options) {
    const fs::path data = options.dataDir.empty() ? engine::Files::DefaultDataDir() : fs::path(options.dataDir);
    engine::Files::SetDataDir(data);
    // Only logged: the run goes on with the same folder path.
    if (!engine::Files::PrepareDataDir()) engine::Log::Errorf("data folder {} cannot be made", data.string());
    const std::string album = engine::Settings::String("/album_dir");
    engine::Files::SetAlbumDir(album.empty() ? data / "album" : fs::path(album));
    engine::Prefs::Open(data / "prefs.json");
}

void SetUpAssets() {
    auto& resources = engine::Resources::Get();
    if (const char* env = std::getenv("KESH_ASSETS"); env && *env) resources.AddRoot(env);
    resources.AddRoot(KESH_SOURCE_ASSETS);
    resources.AddRoot(KESH_BUILD_ASSETS);
}

// The message says why a file cannot be read (the OS reason: a folder, no
// permission, no such file).
std::unique_ptr<ScriptRunner> LoadScript(const std::string& file, std::string& error) {
    // stdio rather than a stream: a stream throws when it reads a folder.
    std::unique_ptr<std::FILE, decltype(&std::fclose)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
    std::string text;
    if (in) {
        char chunk[4096];
        size_t n = 0;
        while ((n = std::fread(chunk, 1, sizeof chunk, in.get())) > 0) text.append(chunk, n);
    }
    // A folder may open and fail only on reading, so both the open and the stream's error flag are
    // checked. An empty file passes.
    if (!in || std::ferror(in.get())) {
        error = "cannot read script " + file + ": " + std::strerror(errno);
        return nullptr;
    }
    return ScriptRunner::Parse(text, error, file);
}

}  // namespace

int Run(const AppOptions& options) {
    LoadSettings(options);
    SetUpFolders(options);
    SetUpAssets();
    // Tests whether a seed was given, not its value, so seed 0 is applied too.
    if (options.seed) engine::Random::Seed(*options.seed);

    std::unique_ptr<ScriptRunner> script;
    if (!options.script.empty()) {
        std::string error;
        script = LoadScript(options.script, error);
        if (!script) {
            engine::Log::Error(error);
            return 2;
        }
    }
    // Declared before the world and the driver, so it is destroyed after both; the driver holds
    // its window pointer.
    FrontEnd frontEnd(options);
    engine::RegisterPlatformComponents();
    RegisterLobbyComponents();
    engine::World world;
    world.GetClock().fixedDeltaTime = static_cast<float>(engine::Settings::Number("/engine/fixed_step", 0.02));
    RegisterScenes(world);
    if (!world.HasScene(options.scene)) {
        engine::Log::Errorf("no scene named {}", options.scene);
        return 2;
    }
    world.LoadScene(options.scene);

    UiScriptDriver driver(world, frontEnd.Window());
    int status = 0;
    // A negative limit never ends the loop, and 0 runs no frame at all.
    for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        if (!frontEnd.BeginFrame(world)) break;  // the window was closed
        // The script acts before the world's frame, so its input is there when that frame runs. A
        // finished or failed script leaves at once, without another frame.
        if (script) {
            const auto s = script->Step(world, driver);
            if (s == ScriptRunner::Status::Failed) {
                status = 1;
                break;
            }
            if (s == ScriptRunner::Status::Finished || script->QuitRequested()) break;
        }
        world.Frame(frontEnd.FrameTime());
        if (world.QuitRequested()) break;
        frontEnd.EndFrame(world);
    }
    // Every way out of the loop passes here, so the world hears of the quit after a script failure
    // too.
    world.NotifyQuit();
    return status;
}

}  // namespace kesh::app
