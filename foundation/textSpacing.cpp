/*
 * Spacing is added to the vertex positions of a built text mesh, in one pass that tracks the
 * current line and column. The shifts accumulate if applied twice to one mesh, so changes to the
 * fields mark the graphic dirty rather than touching vertices.
 */
#include "foundation/textSpacing.h"

#include "platform/core/Node.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiJson.h"

#include <algorithm>

namespace {

constexpr size_t kQuad = 4;

// Takes the smallest x of the four corners, so the order of vertices within a quad does not
// matter.
float LeftOf(const engine::ui::Mesh& mesh, size_t first) {
    float x = mesh.vertices[first].position.x;
    for (size_t k = 1; k < kQuad; ++k) x = std::min(x, mesh.vertices[first + k].position.x);
    return x;
}

}  // namespace

void textSpacing::SetSpacing(float x, float y) {
    spacing_x = x;
    spacing_y = y;
    MarkGraphicDirty();
}

void textSpacing::ModifyMesh(engine::ui::Mesh& mesh) {
    if ((spacing_x == 0.0f && spacing_y == 0.0f) || !IsActiveAndEnabled()) return;
    const size_t characters = mesh.vertices.size() / kQuad;
    if (characters == 0) return;
    float lineStart = LeftOf(mesh, 0);
    int line = 1;
    // The loop starts at the second character, hence column 2: with spacing_x 5 it moves 5 and the
    // third moves 10.
    int column = 2;
    // The first character never moves.
    for (size_t c = 1; c < characters; ++c) {
        const size_t first = c * kQuad;
        const float x = LeftOf(mesh, first);
        // Both sides are positions before shifting, so spacing cannot upset line detection. With
        // lineStart 0, a character at 10 starts a new line and one at 12 does not.
        if (lineStart - x >= -kNewLineSlack) {
            lineStart = x;
            ++line;
            column = 1;
        }
        const float dx = spacing_x * static_cast<float>(column - 1);
        const float dy = spacing_y * static_cast<float>(line - 1);
        for (size_t k = 0; k < kQuad; ++k) {
            engine::Vec2& p = mesh.vertices[first + k].position;
            p.x += dx;
            p.y -= dy;  // local space is y up
        }
        ++column;
    }
}

void textSpacing::Load(const nlohmann::json& fields) {
    spacing_x = engine::ui::json::ReadFloat(fields, "spacing_x", spacing_x);
    spacing_y = engine::ui::json::ReadFloat(fields, "spacing_y", spacing_y);
    MarkGraphicDirty();
}

void textSpacing::Save(nlohmann::json& fields) const {
    fields["spacing_x"] = spacing_x;
    fields["spacing_y"] = spacing_y;
}

void textSpacing::OnEnable() { MarkGraphicDirty(); }
// ModifyMesh does nothing while disabled, so a rebuild is what removes the spacing.
void textSpacing::OnDisable() { MarkGraphicDirty(); }

void textSpacing::MarkGraphicDirty() {
    if (auto* graphic = GetNode().GetComponent<engine::ui::Graphic>()) graphic->SetVerticesDirty();
}
