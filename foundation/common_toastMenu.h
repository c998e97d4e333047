#pragma once
// The toast queue on the toast layer "toastMenu": messages wait in order and
// a new toast starts at most once a second. Toast views are pooled: the
// template's "toastTip" is entry 0, copies are added only while every view
// is still on screen.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <deque>
#include <string>
#include <vector>

namespace engine {
class Node;
namespace ui {
class RectTransform;
}
}  // namespace engine

class common_toastMenu : public engine::Component {
public:
    std::deque<std::string> tipStrList;
    std::vector<engine::Ref<engine::Node>> toastList;
    float idleTime = 0.0f;
    engine::Ref<engine::ui::RectTransform> CanvasRect;

    static constexpr float kInterval = 1.0f;
    static constexpr float kPopTime = 0.4f;
    static constexpr float kStayTime = 1.0f;
    static constexpr float kFadeTime = 0.3f;
    static constexpr float kFadeTo = 0.1f;

    // Takes "toastTip" as the first pooled view. Raises std::runtime_error
    // when the layer has no "toastTip".
    void initMenu();
    void addStr(const std::string& str);
    void Update(float dt) override;

    static std::string TweenId(size_t index) { return "Toast" + std::to_string(index); }

private:
    void eject();
    size_t FreeView();
};
