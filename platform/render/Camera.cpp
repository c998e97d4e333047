/*
 * Converts between screen pixels and world units from the world's screen size, the node's position
 * and the stored half height. All three are read on each call and nothing is cached, so a resize
 * or a moved node counts at once. Both conversions share one scale, which has the half height as
 * its divisor; that is why the setter, also used by loading, admits only positive finite values.
 */
#include "platform/render/Camera.h"

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/ui/UiJson.h"

#include <cmath>

namespace engine::render {

void Camera::SetOrthographicSize(float halfHeight) {
    if (!std::isfinite(halfHeight) || halfHeight <= 0.0f) {
        Log::Warningf("camera on \"{}\": orthographic size {} refused", GetNode().Path(), halfHeight);
        return;
    }
    orthographicSize_ = halfHeight;
}

Vec2 Camera::ScreenSize() const {
    const Screen& screen = GetWorld().GetScreen();
    return {static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

float Camera::PixelsPerUnit() const { return ScreenSize().y / (2.0f * orthographicSize_); }

// The screen centre maps to the node's position. At size 6.67 on a 750 x 1334 screen the scale is
// 100, so pixel (0, 0) lies 3.75 units left of the node and 6.67 above it.
Vec2 Camera::ScreenToWorld(Vec2 screen) const {
    const Vec2 size = ScreenSize();
    const float s = PixelsPerUnit();
    const Vec2 at = GetNode().Position().xy();
    return {at.x + (screen.x - size.x * 0.5f) / s, at.y + (size.y * 0.5f - screen.y) / s};
}

Vec2 Camera::WorldToScreen(Vec2 world) const {
    const Vec2 size = ScreenSize();
    const float s = PixelsPerUnit();
    const Vec2 at = GetNode().Position().xy();
    return {size.x * 0.5f + (world.x - at.x) * s, size.y * 0.5f - (world.y - at.y) * s};
}

Camera* Camera::Main(World& world) {
    for (Camera* camera : world.FindComponents<Camera>()) {
        if (camera->Enabled()) return camera;
    }
    return nullptr;
}

void Camera::Load(const nlohmann::json& fields) {
    if (fields.contains("orthographicSize")) {
        SetOrthographicSize(ui::json::ReadFloat(fields, "orthographicSize", orthographicSize_));
    }
}

void Camera::Save(nlohmann::json& fields) const { fields["orthographicSize"] = orthographicSize_; }

}  // namespace engine::render
