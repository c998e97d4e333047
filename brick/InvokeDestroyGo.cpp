/*
 * Adds up frame time and, on the first update after the sum reaches `times`, emits
 * EffectMaxCutEvent with the node's name and then destroys the node, without asking about the game
 * state.
 */
#include "brick/InvokeDestroyGo.h"

#include "brick/Events.h"
#include "platform/core/World.h"

namespace Quon::DZK {

void InvokeDestroyGo::Update(float dt) {
    if (GetNode().IsDestroying()) return;
    if (alreadyTimes >= times) {
        Events::Sounds::Effect::EffectMaxCutEvent.Emit(GetNode().Name());
        engine::Destroy(GetNode());
        return;
    }
    alreadyTimes += dt;
}

void InvokeDestroyGo::Load(const nlohmann::json& fields) { times = fields.value("times", times); }
void InvokeDestroyGo::Save(nlohmann::json& fields) const { fields["times"] = times; }

}  // namespace Quon::DZK
