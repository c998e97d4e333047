#pragma once
// A named list of sprites that is packed into one PNG page plus a JSON list
// of the sprites' rectangles, in the order they were added.

#include "tools/artgen/ArtCanvas.h"
#include "tools/artgen/AssetWriter.h"

#include <string>
#include <vector>

namespace artgen {

// 9-slice insets in sprite pixels: left, top, right, bottom.
struct SliceBorder {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool Any() const { return left > 0 || top > 0 || right > 0 || bottom > 0; }
};

class SpriteAtlas {
public:
    explicit SpriteAtlas(std::string resourcePath);

    // Names are unique within the atlas; the writer also checks across atlases.
    void Add(std::string name, ArtCanvas canvas, SliceBorder border = {});
    void Write(AssetWriter& out) const;

    const std::string& ResourcePath() const { return resourcePath_; }
    std::vector<std::string> Names() const;

private:
    struct Entry {
        std::string name;
        ArtCanvas canvas;
        SliceBorder border;
    };

    std::string resourcePath_;
    std::vector<Entry> entries_;
};

}  // namespace artgen
