#pragma once
// Small helpers shared by the lobby's components (finding children and
// binding clicks: platform/ui/TemplateWiring.h). A template or node the code
// expects and the content lacks is an error that names it.

#include "platform/core/Node.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace HallUi {

// A copy of the template at `path` under `parent`, named after the path's
// last segment; raises std::runtime_error when the template is missing.
engine::Node& Instantiate(std::string_view path, engine::Node& parent);

void SetText(engine::Node& node, const std::string& text);

// The hall controller's canvas: the scene object named "Canvas".
engine::Node& HallCanvas();

// The part ids of an avatar string "face:kit:hair:body"; nullopt unless it is
// exactly four whole numbers.
std::optional<std::array<int, 4>> ParseAvatar(const std::string& avatar);

}  // namespace HallUi
