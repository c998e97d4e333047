#pragma once
// Resources by extension-less path from the asset roots ("Pub_UI/Alert",
// "Common/CSV/Common_Level"). Roots are searched in the order added: the
// authored assets/ folder, then the generated art and sound in the build tree.
// When a path's case differs from the files on disk, a case-insensitive match
// is used (with a warning, since phones' file systems are case-sensitive).

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;
class Node;

class Resources {
public:
    // The process-wide resource set (asset roots are a property of the install).
    static Resources& Get();

    void AddRoot(const std::filesystem::path& root);
    void ClearRoots();
    const std::vector<std::filesystem::path>& Roots() const { return roots_; }

    // The file for `path` with one of `extensions` (".json", ".csv", ...), in
    // that order of preference; an empty list accepts any extension.
    std::optional<std::filesystem::path> Resolve(std::string_view path,
                                                 const std::vector<std::string>& extensions = {}) const;

    // Raw bytes of a text resource, without line-ending translation.
    std::optional<std::string> LoadText(std::string_view path) const;
    std::optional<std::string> LoadBytes(std::string_view path, const std::vector<std::string>& extensions) const;

    // A template or scene: the parsed JSON node tree, cached by path. Null
    // when the path names no resource or the file is not valid JSON.
    std::shared_ptr<const nlohmann::json> LoadTemplate(std::string_view path);

    // Drops cached entries that nothing else holds.
    void UnloadUnused();

private:
    std::optional<std::filesystem::path> ResolveIn(const std::filesystem::path& root, std::string_view path,
                                                   const std::vector<std::string>& extensions,
                                                   bool ignoreCase) const;

    std::vector<std::filesystem::path> roots_;
    std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>> templates_;
};

// Instantiates a template resource under `parent`; nullptr when it is missing.
Node* InstantiateTemplate(World& world, std::string_view path, Node* parent);

// Registers a scene whose node tree is the resource at `path`
// ({"roots": [ ...nodes... ]}).
void RegisterSceneResource(World& world, const std::string& sceneName, const std::string& path);

}  // namespace engine
