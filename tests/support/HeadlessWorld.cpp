/*
 * Gives one test its surroundings: a temporary data folder of its own, engine services pointed at
 * it, a fixed random seed and a known pair of asset roots. The destructor resets the process state
 * and removes the folder. The lookup helpers all go through Find and differ in how they treat a
 * missing node: Get throws, TextAt records a test failure, and TextsUnder just returns an empty
 * list.
 */
#include "tests/support/HeadlessWorld.h"

#include "platform/PlatformComponents.h"
#include "platform/assets/Resources.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Random.h"
#include "platform/services/Files.h"
#include "platform/services/Prefs.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

namespace kesh::test {
namespace fs = std::filesystem;

namespace {

fs::path MakeTempDir() {
    // mkdtemp replaces the six X's in place, so the pattern must be writable, and afterwards it
    // holds the real folder name.
    std::string pattern = (fs::temp_directory_path() / "kesh-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    return pattern;
}

}  // namespace

fs::path HeadlessWorld::SourceDir() {
    const char* dir = std::getenv("KESH_SOURCE_DIR");
    return dir ? fs::path(dir) : fs::current_path();
}

fs::path HeadlessWorld::BuildDir() {
    const char* dir = std::getenv("KESH_BUILD_DIR");
    return dir ? fs::path(dir) : SourceDir() / "build";
}

HeadlessWorld::HeadlessWorld() : dataDir_(MakeTempDir()) {
    // Every case starts from the process state a new process has, whatever
    // the case before it in this process left behind.
    engine::ProcessState::ResetAll();
    engine::RegisterPlatformComponents();
    engine::Files::SetDataDir(dataDir_);
    engine::Files::SetAlbumDir(dataDir_ / "album");
    engine::Prefs::Open(dataDir_ / "prefs.json");
    engine::Random::Seed(1234);
    auto& resources = engine::Resources::Get();
    // The old roots go first, so a root added by an earlier test cannot supply assets to this one.
    resources.ClearRoots();
    resources.AddRoot(SourceDir() / "assets");
    resources.AddRoot(BuildDir() / "assets");
}

HeadlessWorld::~HeadlessWorld() {
    engine::ProcessState::ResetAll();
    // Members are destroyed after this body, so the reset above still runs with world_ alive. The
    // error_code form keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(dataDir_, ec);
}

engine::Node& HeadlessWorld::Get(std::string_view path) const {
    engine::Node* node = Find(path);
    if (!node) throw std::runtime_error("no active node at " + std::string(path));
    return *node;
}

std::string HeadlessWorld::TextAt(std::string_view path) const {
    engine::Node* node = Find(path);
    if (!node) {
        ADD_FAILURE() << "no active node " << path;
        return "";
    }
    auto* text = node->GetComponent<engine::ui::Text>();
    // A node without a Text component also reads as "", but unlike a missing node it does not fail
    // the test.
    return text ? text->GetText() : "";
}

std::vector<std::string> HeadlessWorld::TextsUnder(std::string_view path) const {
    std::vector<std::string> out;
    engine::Node* node = Find(path);
    if (!node) return out;
    for (auto* text : node->GetComponentsInChildren<engine::ui::Text>(true)) {
        if (!text->GetText().empty()) out.push_back(text->GetText());
    }
    return out;
}

}  // namespace kesh::test
