#pragma once
// Writes generated files under the output asset root, at their resource paths.

#include "tools/artgen/ArtCanvas.h"

#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace artgen {

class AssetWriter {
public:
    explicit AssetWriter(std::filesystem::path root);

    // "DZK/Images/UI/game_selecticon" -> <root>/DZK/Images/UI/game_selecticon.png
    void WritePng(std::string_view resourcePath, const ArtCanvas& canvas);
    void WriteText(std::string_view resourcePathWithExtension, std::string_view text);

    // Every atlas reports its names here: the engine keeps one name cache for
    // several atlases, so a name may appear in only one of them.
    void ClaimSpriteNames(std::string_view atlasPath, const std::vector<std::string>& names);

    size_t FilesWritten() const;

private:
    std::filesystem::path Prepare(std::string_view relativePath);

    std::filesystem::path root_;
    mutable std::mutex mutex_;
    std::set<std::string> claimedNames_;
    size_t filesWritten_ = 0;
};

}  // namespace artgen
