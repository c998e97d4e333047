// Animator controllers: a description is either refused with an error or
// plays. One that reads is put on a small node tree (paths its tracks may
// name) and stepped through its states with every parameter set and
// triggered, so transitions, tracks and events all run.

#include "fuzz/FuzzSupport.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"

#include <nlohmann/json.hpp>

namespace {

void DriveParameters(engine::anim::Animator& animator, const engine::anim::AnimatorController& controller) {
    for (const auto& parameter : controller.Parameters()) {
        animator.SetBool(parameter.name, true);
        animator.SetInteger(parameter.name, 1);
        animator.SetTrigger(parameter.name);
    }
}

void Play(engine::World& world, std::shared_ptr<const engine::anim::AnimatorController> controller) {
    engine::Node& root = world.CreateRoot("FuzzAnimated");
    root.AddChild("BG").AddChild("icon");
    root.AddChild("Glow");
    auto& animator = root.AddComponent<engine::anim::Animator>();
    animator.SetController(controller);
    for (int frame = 0; frame < 30; ++frame) {
        if (frame % 10 == 0) DriveParameters(animator, *controller);
        world.Frame(1.0f / 30.0f);
    }
    for (const auto& state : controller->States()) animator.Play(state.name, 0.5f);
    world.Frame(1.0f / 30.0f);
    world.Destroy(root);
    world.Frame(1.0f / 30.0f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto text = kesh::fuzz::AsText(data, size);
    if (kesh::fuzz::NestsDeeperThan(text, kesh::fuzz::kNestingGuard)) return -1;
    engine::World& world = kesh::fuzz::SharedWorld();
    const auto description = nlohmann::json::parse(text, nullptr, false);
    if (description.is_discarded()) return 0;
    std::string error;
    if (auto controller = engine::anim::AnimatorController::Parse(description, error)) Play(world, std::move(controller));
    return 0;
}
