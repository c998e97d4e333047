#pragma once
// The world every test drives: a fresh engine world on a virtual clock, a
// private data folder (prefs and saves), the asset roots, and a log capture.
// All process-wide state (engine::ProcessState) is reset when it starts and
// again when it ends, so fixtures list no statics of their own.

#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kesh::test {

class HeadlessWorld {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    HeadlessWorld();
    ~HeadlessWorld();
    HeadlessWorld(const HeadlessWorld&) = delete;
    HeadlessWorld& operator=(const HeadlessWorld&) = delete;

    engine::World& World() { return world_; }
    engine::LogCapture& Log() { return log_; }
    const std::filesystem::path& DataDir() const { return dataDir_; }

    void Frames(int n) { world_.AdvanceFrames(n, kFrame); }
    void Seconds(float s) { world_.AdvanceSeconds(s, kFrame); }

    // A node path from a root ("Canvas/hallMenu/BG") or "*/suffix".
    engine::Node* Find(std::string_view path) const { return world_.FindPath(path); }
    engine::Node& Get(std::string_view path) const;
    // The text of the node at `path`; a missing node fails the test and reads "".
    std::string TextAt(std::string_view path) const;
    // Every non-empty text under the node at `path` (a toast layer, a list).
    std::vector<std::string> TextsUnder(std::string_view path) const;

    // Repository folders, for tests that read authored content.
    static std::filesystem::path SourceDir();
    static std::filesystem::path BuildDir();

private:
    engine::LogCapture log_;
    std::filesystem::path dataDir_;
    engine::World world_;
};

}  // namespace kesh::test
