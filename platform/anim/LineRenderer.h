#pragma once
// A polyline for the renderer to draw (registered "LineRenderer"): its
// points, a width from the first point to the last, a colour from the first
// point to the last and a material (texture), drawn as a strip of quads
// (a world renderer: its colour multiplies both ends).
//
// Template fields: "positions" [[x, y, z], ...], "useWorldSpace" true,
// "startWidth" 1, "endWidth" 1, "startColor"/"endColor" (default white),
// "material" (sprite reference), "textureMode" "stretch" or "tile",
// "alignment" "view" or "local" (faces the camera, or its node's axis),
// the renderer fields "sortingLayer" and
// "sortingOrder" (Renderer.h).

#include "platform/render/Renderer.h"
#include "platform/core/Math.h"

#include <string>
#include <vector>

namespace engine::anim {

enum class LineTextureMode { Stretch, Tile };
enum class LineAlignment { View, Local };

class LineRenderer : public render::Renderer {
public:
    int PositionCount() const { return static_cast<int>(positions_.size()); }
    // New points start at (0, 0, 0).
    void SetPositionCount(int count);
    Vec3 GetPosition(int index) const;
    // Ignored outside 0..count-1.
    void SetPosition(int index, Vec3 position);
    void SetPositions(std::vector<Vec3> positions) { positions_ = std::move(positions); }
    const std::vector<Vec3>& Positions() const { return positions_; }
    // Points in world space, whichever space they are kept in.
    std::vector<Vec3> WorldPositions() const;

    bool UseWorldSpace() const { return useWorldSpace_; }
    void SetUseWorldSpace(bool v) { useWorldSpace_ = v; }
    float StartWidth() const { return startWidth_; }
    float EndWidth() const { return endWidth_; }
    void SetWidth(float start, float end) {
        startWidth_ = start;
        endWidth_ = end;
    }
    // The width at a point, running from the start width to the end width.
    float WidthAt(int index) const;
    Color StartColor() const { return startColor_; }
    Color EndColor() const { return endColor_; }
    void SetColors(Color start, Color end) {
        startColor_ = start;
        endColor_ = end;
    }
    Color ColorAt(int index) const;
    const std::string& Material() const { return material_; }
    void SetMaterial(std::string reference) { material_ = std::move(reference); }
    LineTextureMode TextureMode() const { return textureMode_; }
    void SetTextureMode(LineTextureMode mode) { textureMode_ = mode; }
    LineAlignment Alignment() const { return alignment_; }
    void SetAlignment(LineAlignment a) { alignment_ = a; }

    void Load(const nlohmann::json& fields) override;
    void Save(nlohmann::json& fields) const override;
    void BuildMesh(render::Mesh& out) override;
    std::shared_ptr<const Texture> MainTexture() const override;

private:
    float Along(int index) const;

    std::vector<Vec3> positions_;
    bool useWorldSpace_ = true;
    float startWidth_ = 1.0f;
    float endWidth_ = 1.0f;
    Color startColor_;
    Color endColor_;
    std::string material_;
    LineTextureMode textureMode_ = LineTextureMode::Stretch;
    LineAlignment alignment_ = LineAlignment::View;
};

}  // namespace engine::anim
