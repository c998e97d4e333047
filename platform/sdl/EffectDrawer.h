#pragma once
// Draws the animation module's world-space renderers: particles as sprite
// quads (a plain square without a sprite), line and trail renderers as
// strips of quads along their points, with widths and colours from their
// start to their end. Positions are world units; the mapping takes them to
// the screen of the canvas they sit on.

#include "platform/sdl/DrawList.h"
#include "platform/sdl/ScreenMapping.h"

#include <string>

#include <optional>
#include <vector>

namespace engine::anim {
class LineRenderer;
class ParticleSystem;
class TrailRenderer;
}

namespace engine::sdl {

struct StripPoint {
    Vec2 position;  // world
    float width = 1.0f;
    Color color;
};

class EffectDrawer {
public:
    void Draw(anim::ParticleSystem& system, const ScreenMapping& mapping, DrawList& out);
    void Draw(const anim::LineRenderer& line, const ScreenMapping& mapping, DrawList& out);
    void Draw(const anim::TrailRenderer& trail, const ScreenMapping& mapping, DrawList& out);

    // A strip through the points, joints mitred (clamped at sharp turns);
    // the sprite's rect stretches along it (u) and across it (v).
    void DrawStrip(const std::vector<StripPoint>& points, const std::string& spriteReference,
                   const ScreenMapping& mapping, DrawList& out);

private:
    std::vector<StripPoint> points_;
    std::vector<DrawVertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine::sdl
