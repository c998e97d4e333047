#pragma once
// A scene's physics settings, declared in its JSON: gravity (world units/s²),
// world units per Box2D metre, and layer pairs that never meet. They apply
// when the scene is built (Awake, before any body joins) and return to the
// defaults when the component goes.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <utility>
#include <vector>

namespace engine::physics {

class Physics2DSettings final : public Component {
public:
    void Awake() override;
    void OnDestroy() override;
    void Load(const nlohmann::json& fields) override;
    void Save(nlohmann::json& fields) const override;
    bool WantsUpdate() const override { return false; }

private:
    Vec2 gravity_{0.0f, -9.81f};
    float unitsPerMetre_ = 1.0f;
    std::vector<std::pair<int, int>> ignoredLayerPairs_;
};

}  // namespace engine::physics
