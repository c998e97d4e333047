#pragma once
// A trail behind a moving node, for the renderer to draw (registered
// "TrailRenderer"): it records the node's world position each frame (a new
// point once the node has moved `minVertexDistance` from the last one, the
// newest point following the node in between) and drops points older than
// `time` seconds. Colour and width run from the start values at the head
// (newest) to the end values at the tail. Records in the PreRender phase, on
// the scaled clock; drawn as a strip of quads (a world renderer: its colour
// multiplies both ends).
//
// Template fields: "time" 1, "startWidth" 1, "endWidth" 0, "startColor" and
// "endColor" (default white), "minVertexDistance" 0.1, "emitting" true,
// "material" (sprite reference), the renderer fields "sortingLayer" and
// "sortingOrder" (Renderer.h).

#include "platform/render/Renderer.h"
#include "platform/core/Math.h"

#include <string>
#include <vector>

namespace engine::anim {

struct TrailPoint {
    Vec3 position;  // world space
    double time = 0.0;  // clock time it was recorded
};

class TrailRenderer : public render::Renderer {
public:
    // Oldest first; the last one is where the node was at the latest frame.
    const std::vector<TrailPoint>& Points() const { return points_; }
    void Clear();

    float Time() const { return time_; }
    void SetTime(float seconds) { time_ = seconds < 0.0f ? 0.0f : seconds; }
    float MinVertexDistance() const { return minVertexDistance_; }
    void SetMinVertexDistance(float d) { minVertexDistance_ = d < 0.0f ? 0.0f : d; }
    bool Emitting() const { return emitting_; }
    void SetEmitting(bool emitting) { emitting_ = emitting; }
    float StartWidth() const { return startWidth_; }
    float EndWidth() const { return endWidth_; }
    void SetWidth(float start, float end) {
        startWidth_ = start;
        endWidth_ = end;
    }
    Color StartColor() const { return startColor_; }
    Color EndColor() const { return endColor_; }
    void SetStartColor(Color c) { startColor_ = c; }
    void SetEndColor(Color c) { endColor_ = c; }
    const std::string& Material() const { return material_; }

    // Colour and width of a point by its age (start at the head, end at the tail).
    Color ColorAt(const TrailPoint& point) const;
    float WidthAt(const TrailPoint& point) const;

    // Records the node's position at clock time `now` (the animation system calls it).
    void Record(double now);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Load(const nlohmann::json& fields) override;
    void Save(nlohmann::json& fields) const override;
    void BuildMesh(render::Mesh& out) override;
    std::shared_ptr<const Texture> MainTexture() const override;

private:
    float AgeFraction(const TrailPoint& point) const;
    void LeaveSystem();

    float time_ = 1.0f;
    float startWidth_ = 1.0f;
    float endWidth_ = 0.0f;
    Color startColor_;
    Color endColor_;
    float minVertexDistance_ = 0.1f;
    bool emitting_ = true;
    std::string material_;

    std::vector<TrailPoint> points_;
    bool headFollows_ = false;  // the last point moves with the node until it is far enough
    double now_ = 0.0;
    bool inSystem_ = false;
};

}  // namespace engine::anim
