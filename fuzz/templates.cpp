// Templates and scenes as resource files: the input is written as one
// resource, instantiated as a template under a canvas root, then loaded
// as a scene ({"roots": [...]}) and run for a few frames. Either may be
// refused; neither may crash.

#include "fuzz/FuzzSupport.h"
#include "platform/assets/Resources.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"

namespace {

constexpr const char* kPath = "Fuzz/Input";

void ClearWorld(engine::World& world) {
    for (engine::Node* root : world.Roots()) world.Destroy(*root);
    world.Frame(1.0f / 60.0f);
    engine::Resources::Get().UnloadUnused();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto text = kesh::fuzz::AsText(data, size);
    if (kesh::fuzz::NestsDeeperThan(text, kesh::fuzz::kNestingGuard)) return -1;
    engine::World& world = kesh::fuzz::SharedWorld();
    kesh::fuzz::WriteResource(kPath, ".json", text);

    engine::Node& canvas = world.CreateRoot("Canvas");
    engine::InstantiateTemplate(world, kPath, &canvas);
    world.Frame(1.0f / 60.0f);
    ClearWorld(world);

    engine::RegisterSceneResource(world, "FuzzScene", kPath);
    world.LoadScene("FuzzScene");
    world.AdvanceFrames(3);
    ClearWorld(world);
    return 0;
}
