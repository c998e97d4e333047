#pragma once
// Removes its object after `times` seconds of play: a paused effect stays.

#include "platform/core/Component.h"

namespace Quon::DZK {

class InvokeDestroyNode : public engine::Component {
public:
    float times = 1.0f;
    float alreadyTimes = 0.0f;

    void Update(float dt) override;
    void Load(const nlohmann::json& fields) override;
    void Save(nlohmann::json& fields) const override;
};

}  // namespace Quon::DZK
