#pragma once
// The alert "Alert" on a popup host: a title, a text and either one button
// or confirm and cancel. Reused by every OpenTip on the same host; a
// jump-scene alert locks once confirmed (its scene is about to go).

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <functional>
#include <string>

namespace engine {
class Node;
namespace ui {
class Text;
}
}  // namespace engine

class common_alertTip : public engine::Component {
public:
    using Call = std::function<void()>;

    engine::Ref<engine::Node> menuBG;
    engine::Ref<engine::ui::Text> titleText;
    engine::Ref<engine::ui::Text> tipText;
    Call successCall;
    Call failCall;
    bool isJumpScene = false;
    bool isLoad = false;

    static constexpr float kOpenDelay = 0.5f;

    // Raises std::runtime_error when the alert lacks "BG", "BG/title" or
    // "BG/tipText".
    void openAlertTipMenu(bool isAlone, bool isJumpScene, const std::string& titleStr, const std::string& str,
                          Call successCall, Call failCall);
    // Changes the text of the open alert, nothing else.
    void SetTip(const std::string& str);

private:
    void initUI();
    void initButton();
    void ShowMenu();
    void Confirm();
    void Cancel();
    void Close();
};
