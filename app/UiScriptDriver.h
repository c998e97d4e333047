#pragma once
// The script runner's view of the screen through the UI toolkit: node centres
// from their rects, texts from text components, screenshots drawn offscreen
// by the software renderer (the same picture with or without a window).

#include "app/ScriptRunner.h"
#include "platform/sdl/OffscreenTarget.h"

#include <memory>

namespace engine {
class World;
}

namespace kesh::app {

class UiScriptDriver : public ScriptDriver {
public:
    explicit UiScriptDriver(engine::World& world) : world_(world) {}

    std::optional<engine::Vec2> ScreenPoint(engine::Node& node) override;
    std::optional<std::string> TextOf(engine::Node& node) override;
    bool Type(engine::Node& node, const std::string& text) override;
    bool Screenshot(const std::string& file, std::string& error) override;

private:
    engine::World& world_;
    std::unique_ptr<engine::sdl::OffscreenTarget> target_;
};

}  // namespace kesh::app
