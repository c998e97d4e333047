/*
 * Searches the name table in both directions; an index outside it, including the -1 of a failed
 * search, gives the default layer's name.
 */
#include "platform/render/SortingLayers.h"

#include <iterator>

namespace engine::render::SortingLayers {

int IndexOf(std::string_view name) {
    for (int i = 0; i < static_cast<int>(std::size(kNames)); ++i) {
        if (kNames[i] == name) return i;
    }
    return -1;
}

std::string_view NameOf(int index) {
    return index >= 0 && index < static_cast<int>(std::size(kNames)) ? kNames[index] : kNames[kDefault];
}

}  // namespace engine::render::SortingLayers
