#pragma once
// Every clip the system loads, by resource path, with the recipe that makes it.

#include "tools/soundgen/Clip.h"

#include <functional>
#include <string>
#include <vector>

namespace soundgen {

struct CatalogEntry {
    std::string path;  // resource path without extension
    std::function<Clip()> make;
};

const std::vector<CatalogEntry>& ClipCatalog();

}  // namespace soundgen
