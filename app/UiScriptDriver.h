#pragma once
// The script runner's view of the screen through the UI toolkit: node centres
// from their rects, texts from text components; screenshots from the
// window's own renderer when there is a window, else drawn offscreen by the
// software renderer.

#include "app/ScriptRunner.h"
#include "platform/sdl/OffscreenTarget.h"
#include "platform/sdl/SdlWindow.h"

#include <memory>

namespace engine {
class World;
}

namespace kesh::app {

class UiScriptDriver : public ScriptDriver {
public:
    // `window` (may be nullptr) must outlive the driver.
    explicit UiScriptDriver(engine::World& world, engine::sdl::SdlWindow* window = nullptr)
        : world_(world), window_(window) {}

    std::optional<engine::Vec2> ScreenPoint(engine::Node& node) override;
    std::optional<std::string> TextOf(engine::Node& node) override;
    bool Type(engine::Node& node, const std::string& text) override;
    bool Screenshot(const std::string& file, std::string& error) override;
    void Print(const std::string& text) override;

private:
    engine::World& world_;
    engine::sdl::SdlWindow* window_;
    std::unique_ptr<engine::sdl::OffscreenTarget> target_;
};

}  // namespace kesh::app
