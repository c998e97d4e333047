/*
 * Runs a reusable alert: openAlertTipMenu finds the parts on first use, fills in texts, flags and
 * callbacks, then starts the opening animation. A button press leads to Confirm or Cancel, which
 * runs the matching callback and then shrinks the alert away through Close. A confirmed jump-scene
 * alert stays up instead, with isLoad blocking further presses.
 */
#include "foundation/common_alertTip.h"

#include "foundation/TweenHelpers.h"
#include "platform/anim/Tween.h"
#include "platform/core/Guard.h"
#include "platform/core/Node.h"
#include "platform/ui/TemplateWiring.h"
#include "platform/ui/Text.h"

namespace {

// NeedChild insists on the child, but the Text on it may still be absent; the result is then null
// and the setters skip it.
engine::ui::Text* TextAt(engine::Node& from, const char* path) {
    return engine::ui::NeedChild(from, path).GetComponent<engine::ui::Text>();
}

// By value: the callback may open this alert again and replace itself.
void Run(const char* what, std::function<void()> call) {
    if (call) engine::Guard(what, call);
}

}  // namespace

void common_alertTip::initUI() {
    engine::Node& self = GetNode();
    engine::Node& bg = engine::ui::NeedChild(self, "BG");
    menuBG = engine::Ref<engine::Node>(&bg);
    titleText = engine::Ref<engine::ui::Text>(TextAt(bg, "title"));
    tipText = engine::Ref<engine::ui::Text>(TextAt(bg, "tipText"));
    initButton();
    // Hidden once wired; on a first open, ShowMenu activates it again within the same call.
    self.SetActive(false);
}

void common_alertTip::initButton() {
    const auto bind = [this](const char* path, void (common_alertTip::*press)()) {
        // A template without this button leaves it out.
        engine::Node* node = menuBG->Find(path);
        if (node) engine::ui::OnClick(*node, *this, [this, press] { (this->*press)(); });
    };
    bind("Button_oneButton", &common_alertTip::Confirm);
    bind("Button_twoButton/Button_confirm", &common_alertTip::Confirm);
    bind("Button_twoButton/Button_cancel", &common_alertTip::Cancel);
}

void common_alertTip::openAlertTipMenu(bool isAlone, bool jumpScene, const std::string& titleStr,
                                       const std::string& str, Call success, Call fail) {
    // Wiring happens once per background node, so reopening the alert does not bind the buttons
    // again.
    if (!menuBG.Alive()) initUI();
    if (engine::ui::Text* title = titleText.TryGet()) title->SetText(titleStr);
    SetTip(str);
    isJumpScene = jumpScene;
    successCall = std::move(success);
    failCall = std::move(fail);
    // Exactly one of the two button groups is shown, and a group missing from the template is
    // skipped.
    if (engine::Node* one = menuBG->Find("Button_oneButton")) one->SetActive(isAlone);
    if (engine::Node* two = menuBG->Find("Button_twoButton")) two->SetActive(!isAlone);
    ShowMenu();
}

void common_alertTip::SetTip(const std::string& str) {
    if (engine::ui::Text* text = tipText.TryGet()) text->SetText(str);
}

void common_alertTip::ShowMenu() {
    GetNode().SetActive(true);
    engine::Node& bg = *menuBG;
    // A re-open restarts the opening, and a close still running must not
    // hide the alert just opened.
    engine::anim::KillTweensOf(bg);
    bg.SetLocalScale({0.0f, 0.0f, 0.0f});
    // The background waits at scale 0 for kOpenDelay (0.5 s), then grows for 0.3 s, so the alert
    // reaches its final size 0.8 s after the call.
    engine::anim::Sequence::Create(GetWorld())
        .AppendInterval(kOpenDelay)
        .Append(engine::anim::Tween::Scale(bg, 1.1f, 0.2f).SetEase(engine::anim::Ease::Linear))
        .Append(engine::anim::Tween::Scale(bg, 1.0f, 0.1f).SetEase(engine::anim::Ease::Linear))
        .SetTarget(bg);
}

void common_alertTip::Confirm() {
    if (isLoad) return;
    Run("alert confirm", successCall);
    if (isJumpScene) {
        // Set after the callback has run. From here both Confirm and Cancel return at once, so the
        // callback cannot run twice while the scene is changing.
        isLoad = true;
        return;
    }
    Close();
}

void common_alertTip::Cancel() {
    if (isLoad) return;
    Run("alert cancel", failCall);
    Close();
}

void common_alertTip::Close() {
    engine::Node* bg = menuBG.TryGet();
    if (!bg) return;
    // The background shrinks, but the whole alert node is what gets deactivated, and only once the
    // shrinking is over.
    TweenHelpers::HideMenu(*bg, [alert = engine::Ref<engine::Node>(&GetNode())] {
        if (engine::Node* node = alert.TryGet()) node->SetActive(false);
    });
}
