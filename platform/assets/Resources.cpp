/*
 * Finds files for extension-less paths by walking the asset roots, and keeps parsed JSON trees in
 * a cache. Text, bytes and templates all go through Resolve, which tries each root with exact case
 * before it tries any root ignoring case. The free functions at the end build nodes and scenes
 * from the cached trees. Roots must be added before anything is loaded, and a failed lookup gives
 * an empty result, not an exception of its own.
 */
#include "platform/assets/Resources.h"

#include "platform/core/FileBytes.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <algorithm>

namespace engine {
namespace fs = std::filesystem;

namespace {

// Works byte by byte, so multi-byte UTF-8 letters are not folded. The unsigned char matters:
// std::tolower is undefined for negative values.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The listed extensions include the dot, as path::extension() returns it.
bool ExtensionAccepted(const fs::path& file, const std::vector<std::string>& extensions, bool ignoreCase) {
    if (extensions.empty()) return true;
    const std::string ext = file.extension().string();
    for (const std::string& e : extensions) {
        if (ext == e || (ignoreCase && Lower(ext) == Lower(e))) return true;
    }
    return false;
}

// Position in the preference list, lower is better: with {".txt", ".csv"} a .csv file gets 1. An
// unlisted extension gets the list's size, so with an empty list all files tie at 0.
int ExtensionRank(const fs::path& file, const std::vector<std::string>& extensions) {
    const std::string ext = Lower(file.extension().string());
    for (size_t i = 0; i < extensions.size(); ++i) {
        if (ext == Lower(extensions[i])) return static_cast<int>(i);
    }
    return static_cast<int>(extensions.size());
}

}  // namespace

Resources& Resources::Get() {
    static Resources resources;
    return resources;
}

void Resources::AddRoot(const fs::path& root) {
    // The first position of a root is kept when it is added again. Paths are compared as written,
    // so "assets" and "./assets" count as two roots.
    if (std::find(roots_.begin(), roots_.end(), root) == roots_.end()) roots_.push_back(root);
}

void Resources::ClearRoots() {
    roots_.clear();
    // The cached trees came from the old roots, so they go too. Trees that callers still hold stay
    // valid.
    templates_.clear();
}

// Walks down from the root one directory at a time, then searches the last directory for a file
// whose stem matches the final segment.
std::optional<fs::path> Resources::ResolveIn(const fs::path& root, std::string_view path,
                                             const std::vector<std::string>& extensions, bool ignoreCase) const {
    // Resource paths never climb out of their root.
    fs::path rel = fs::path(std::string(path)).lexically_normal();
    // Normalising has already folded inner steps: "a/../b" is now "b" and allowed, while
    // "a/../../b" is "../b" and refused.
    if (rel.empty() || rel.is_absolute() || *rel.begin() == "..") return std::nullopt;

    fs::path dir = root;
    const std::vector<fs::path> parts(rel.begin(), rel.end());
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        fs::path next = dir / parts[i];
        std::error_code ec;
        if (!fs::is_directory(next, ec)) {
            // The directory is listed only when the exact name failed and case may be ignored.
            if (!ignoreCase || !fs::is_directory(dir, ec)) return std::nullopt;
            const std::string want = Lower(parts[i].string());
            bool found = false;
            for (const auto& entry : fs::directory_iterator(dir, ec)) {
                if (entry.is_directory() && Lower(entry.path().filename().string()) == want) {
                    next = entry.path();
                    found = true;
                    break;
                }
            }
            if (!found) return std::nullopt;
        }
        dir = next;
    }
    // The last segment is taken whole, dots included: "icon.v2" finds "icon.v2.png", whose stem is
    // "icon.v2", but "icon.png" does not find "icon.png".
    const std::string stem = parts.back().string();
    const std::string stemLower = Lower(stem);
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return std::nullopt;
    std::optional<fs::path> best;
    int bestRank = 0;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file()) continue;
        const fs::path& file = entry.path();
        const std::string fileStem = file.stem().string();
        const bool match = ignoreCase ? Lower(fileStem) == stemLower : fileStem == stem;
        if (!match || !ExtensionAccepted(file, extensions, ignoreCase)) continue;
        const int rank = ExtensionRank(file, extensions);
        // The better extension wins, and equal ranks go to the smaller path, because
        // directory_iterator returns files in no fixed order.
        if (!best || rank < bestRank || (rank == bestRank && file < *best)) {
            best = file;
            bestRank = rank;
        }
    }
    return best;
}

std::optional<fs::path> Resources::Resolve(std::string_view path, const std::vector<std::string>& extensions) const {
    // Two full passes, so an exact match in a later root beats a match with different case in an
    // earlier one.
    for (const fs::path& root : roots_) {
        if (auto found = ResolveIn(root, path, extensions, false)) return found;
    }
    for (const fs::path& root : roots_) {
        if (auto found = ResolveIn(root, path, extensions, true)) {
            Log::Warningf("resource \"{}\" found only with different letter case: {}", path, found->string());
            return found;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) const {
    // The order matters: when several files share the stem within a root, .txt wins over .csv, and
    // so on.
    return LoadBytes(path, {".txt", ".csv", ".json", ".bytes"});
}

std::optional<std::string> Resources::LoadBytes(std::string_view path,
                                                const std::vector<std::string>& extensions) const {
    auto file = Resolve(path, extensions);
    if (!file) return std::nullopt;
    return ReadFileBytes(*file);
}

std::shared_ptr<const nlohmann::json> Resources::LoadTemplate(std::string_view path) {
    // The key is the path as the caller wrote it, so two spellings of one file are cached
    // separately.
    if (auto it = templates_.find(path); it != templates_.end()) return it->second;
    std::shared_ptr<const nlohmann::json> loaded;
    if (auto text = LoadBytes(path, {".json"})) {
        // Parsing caps the nesting, which also bounds the builder's recursion.
        auto parsed = json::Parse(*text);
        if (!parsed || !parsed->is_object()) {
            Log::Errorf("template \"{}\" is not a valid JSON node tree", path);
        } else {
            loaded = std::make_shared<const nlohmann::json>(std::move(*parsed));
        }
    }
    // Failures are not cached, so a later call looks for the file again.
    if (loaded) templates_.emplace(std::string(path), loaded);
    return loaded;
}

void Resources::UnloadUnused() {
    // A count of 1 means the cache holds the last reference.
    std::erase_if(templates_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

Node* InstantiateTemplate(World& world, std::string_view path, Node* parent) {
    // Holding tree here keeps the JSON alive while Instantiate reads it, even if the cache lets go
    // of it.
    auto tree = Resources::Get().LoadTemplate(path);
    if (!tree) {
        Log::Errorf("template \"{}\" not found", path);
        return nullptr;
    }
    Node& node = world.Instantiate(*tree, parent);
    // The instance is named after the path's last segment.
    const size_t slash = path.rfind('/');
    // "Pub_UI/Alert" gives "Alert"; a path without a slash is used whole.
    node.SetName(std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)));
    return &node;
}

void RegisterSceneResource(World& world, const std::string& sceneName, const std::string& path) {
    // The path is captured by value because the function runs later, after the caller's string may
    // be gone. The tree is also loaded only then.
    world.RegisterScene(sceneName, [path](World& w) {
        auto scene = Resources::Get().LoadTemplate(path);
        if (!scene) {
            Log::Errorf("scene resource \"{}\" not found", path);
            return;
        }
        // A tree without a "roots" array adds no nodes and logs nothing.
        if (auto roots = scene->find("roots"); roots != scene->end() && roots->is_array()) {
            for (const auto& root : *roots) w.Instantiate(root, nullptr);
        }
    });
}

}  // namespace engine
