#pragma once
// The project's sorting layers, back to front. A renderer names its layer;
// layers draw in this order, and within a layer renderers go by their order
// in layer. New layers are added here, in their place.

#include <string>
#include <string_view>

namespace engine::render {

namespace SortingLayers {

// "Background", "Default", "Foreground", "Effects".
inline constexpr std::string_view kNames[] = {"Background", "Default", "Foreground", "Effects"};
inline constexpr int kDefault = 1;

// The layer's place in the list; -1 for a name that is not there.
int IndexOf(std::string_view name);
std::string_view NameOf(int index);

}  // namespace SortingLayers

}  // namespace engine::render
