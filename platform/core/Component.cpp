/*
 * Keeps a component's enabled state and hands its routines and timed calls to the world, naming
 * itself as their owner. Whatever goes through GetWorld needs the component to be on a node
 * already.
 */
#include "platform/core/Component.h"

#include "platform/core/Node.h"
#include "platform/core/World.h"

namespace engine {

World& Component::GetWorld() const { return node_->GetWorld(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before Awake or during destruction only the flag changes.
    if (!node_ || !awoken_ || destroying_) return;
    // Enabling under an inactive node makes no world call here.
    if (enabled && node_->ActiveInHierarchy()) {
        GetWorld().Enable(*this);
    } else if (!enabled) {
        GetWorld().Disable(*this);
    }
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroying_ && node_ && node_->ActiveInHierarchy();
}

void Component::StartRoutine(Routine routine) { GetWorld().StartRoutine(*this, std::move(routine)); }

void Component::StopAllRoutines() { GetWorld().StopRoutines(*this); }

void Component::Invoke(float seconds, std::function<void()> call) {
    GetWorld().Invoke(this, seconds, std::move(call));
}

void Component::CancelInvokes() { GetWorld().CancelInvokes(*this); }

void Component::AnswerMessage(const std::string& method, std::function<void(const std::string&)> handler) {
    // A second handler for the same method replaces the first.
    answers_[method] = std::move(handler);
}

}  // namespace engine
