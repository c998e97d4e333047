/*
 * Wraps template, label and canvas lookups so that a missing piece throws an error naming it
 * instead of returning null, and parses avatar strings, where bad input gives nullopt and no
 * exception.
 */
#include "hall/HallUi.h"

#include "foundation/NumberMgr.h"
#include "platform/assets/Resources.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"

#include <sstream>
#include <stdexcept>

namespace HallUi {

engine::Node& Instantiate(std::string_view path, engine::Node& parent) {
    engine::Node* made = engine::InstantiateTemplate(parent.GetWorld(), path, &parent);
    if (!made) throw std::runtime_error("hall: missing template " + std::string(path));
    return *made;
}

void SetText(engine::Node& node, const std::string& text) {
    auto* label = node.GetComponent<engine::ui::Text>();
    if (!label) throw std::runtime_error("hall: " + node.Path() + " is not a text");
    label->SetText(text);
}

engine::Node& HallCanvas() {
    engine::Node* canvas = engine::World::Current().Find("Canvas");
    if (!canvas) throw std::runtime_error("hall: the scene has no \"Canvas\"");
    return *canvas;
}

std::optional<std::array<int, 4>> ParseAvatar(const std::string& avatar) {
    std::array<int, 4> parts{};
    size_t count = 0;
    std::stringstream in(avatar);
    std::string piece;
    while (std::getline(in, piece, ':')) {
        // The count is tested before parts[count] is touched, so a fifth piece is refused without
        // writing past the array.
        if (count == parts.size() || !NumberMgr::TryParseInt(piece, parts[count])) return std::nullopt;
        ++count;
    }
    // "1:2:3" stops at count 3 and is refused. "1:2:3:4:" also yields just four pieces, since
    // getline reports no empty last one, hence the check for a trailing colon. Empty text has
    // count 0 and never reaches back().
    if (count != parts.size() || avatar.back() == ':') return std::nullopt;
    return parts;
}

}  // namespace HallUi
