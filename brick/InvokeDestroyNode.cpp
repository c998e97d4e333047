/*
 * Adds up frame time only while the game state is Running and destroys the node on the first
 * update after the sum reaches `times`, so a pause freezes the countdown.
 */
#include "brick/InvokeDestroyNode.h"

#include "brick/GameStateNotice.h"
#include "platform/core/World.h"

namespace Quon::DZK {

void InvokeDestroyNode::Update(float dt) {
    if (!GameStateNotice::Is(EnumGameState::Running) || GetNode().IsDestroying()) return;
    if (alreadyTimes >= times) {
        engine::Destroy(GetNode());
        return;
    }
    alreadyTimes += dt;
}

void InvokeDestroyNode::Load(const nlohmann::json& fields) { times = fields.value("times", times); }
void InvokeDestroyNode::Save(nlohmann::json& fields) const { fields["times"] = times; }

}  // namespace Quon::DZK
