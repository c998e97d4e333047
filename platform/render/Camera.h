#pragma once
// The orthographic scene camera (registered "Camera"; scenes put it on
// "Main Camera"). It shows 2 x orthographicSize world units of height,
// centred on its node's position, across the engine screen (the window's
// letterboxed phone rectangle, in pixels, y down); the width follows the
// screen's aspect. Rotation and scale of the camera node are not applied.
// World renderers on no canvas are drawn through it, under every overlay
// canvas. One camera is used: the first enabled one in tree order.
//
// Template fields: "orthographicSize" 6.67 (the reference screen's height,
// see Units.h).

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Units.h"

namespace engine {
class World;
}

namespace engine::render {

class Camera : public Component {
public:
    float OrthographicSize() const { return orthographicSize_; }
    // Ignored unless positive and finite.
    void SetOrthographicSize(float halfHeight);

    // Screen pixels per world unit at the world's current screen size.
    float PixelsPerUnit() const;
    // Screen pixels (y down) to world units (y up), and back.
    Vec2 ScreenToWorld(Vec2 screen) const;
    Vec2 WorldToScreen(Vec2 world) const;

    // The camera the drawer uses, or nullptr when the world has none.
    static Camera* Main(World& world);

    void Load(const nlohmann::json& fields) override;
    void Save(nlohmann::json& fields) const override;
    bool WantsUpdate() const override { return false; }

private:
    Vec2 ScreenSize() const;

    float orthographicSize_ = kReferenceOrthographicSize;
};

}  // namespace engine::render
