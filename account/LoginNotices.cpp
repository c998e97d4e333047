#include "account/LoginNotices.h"

#if __has_include("foundation/Notice.h")
#include "foundation/Notice.h"

namespace Quon::Kesh::LoginNotices {

void Toast(engine::Node* parent, const std::string& content) { Notice::ShowToast(parent, content); }

void OneButtonClosing(engine::Node* parent, const std::string& title, const std::string& content,
                      std::function<void()> then) {
    Notice::ShowOneButtonAlert(parent, title, content, std::move(then));
}

void OneButtonStaying(engine::Node* parent, const std::string& title, const std::string& content,
                      std::function<void()> onPress) {
    Notice::ShowOneButtonAlert(parent, title, content,
                               std::function<void(engine::Node&)>([onPress](engine::Node&) { onPress(); }));
}

void TwoButton(engine::Node* parent, const std::string& title, const std::string& content,
               std::function<void()> onCancel, std::function<void()> onConfirm) {
    Notice::ShowTwoButtonAlert(parent, title, content, std::move(onCancel), std::move(onConfirm));
}

}  // namespace Quon::Kesh::LoginNotices

#else
// Until the framework's notices are in: bare copies with the same node
// names, so that the scene works and can be checked.
#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <nlohmann/json.hpp>

namespace Quon::Kesh::LoginNotices {
namespace {

nlohmann::json TextNode(const std::string& name, const std::string& text) {
    return {{"name", name}, {"components", {{{"type", "Text"}, {"text", text}, {"alignment", "MiddleCenter"}}}}};
}
nlohmann::json ButtonNode(const std::string& name, float x = 0.0f) {
    const nlohmann::json rect = {{"type", "RectTransform"}, {"size", {200, 80}}, {"anchoredPosition", {x, -100}}};
    return {{"name", name},
            {"components", {rect, {{"type", "Image"}, {"color", "#3aa655"}}, {{"type", "Button"}}}},
            {"children", {TextNode("Text", "确定")}}};
}

engine::Node& Alert(engine::Node* parent, const std::string& title, const std::string& content, bool twoButtons) {
    const nlohmann::json two = {{"name", "Button_twoButton"},
                                {"active", twoButtons},
                                {"children", {ButtonNode("Button_confirm", 120.0f), ButtonNode("Button_cancel", -120.0f)}}};
    nlohmann::json one = ButtonNode("Button_oneButton");
    one["active"] = !twoButtons;
    const nlohmann::json tree = {
        {"name", "Alert"},
        {"children",
         {{{"name", "BG"},
           {"components", {{{"type", "Image"}, {"color", "#ffffffee"}}}},
           {"children", {TextNode("title", title), TextNode("tipText", content), one, two}}}}}};
    return parent->GetWorld().Instantiate(tree, parent);
}

void Bind(engine::Node& alert, const char* path, std::function<void()> call, bool close) {
    engine::Node* node = alert.Find(path);
    auto* button = node ? node->GetComponent<engine::ui::Button>() : nullptr;
    if (!button) return;
    button->AddListener([target = engine::Ref<engine::Node>(&alert), call, close] {
        if (close && target.Alive()) target->GetWorld().Destroy(*target);
        if (call) call();
    });
}

}  // namespace

void Toast(engine::Node* parent, const std::string& content) {
    const nlohmann::json tree = {{"name", "toastMenu"}, {"children", {{{"name", "toastTip"}, {"children", {TextNode("Text", content)}}}}}};
    engine::Node& toast = parent->GetWorld().Instantiate(tree, parent);
    parent->GetWorld().Invoke(nullptr, 1.7f, [target = engine::Ref<engine::Node>(&toast)] {
        if (target.Alive()) target->GetWorld().Destroy(*target);
    });
}

void OneButtonClosing(engine::Node* parent, const std::string& title, const std::string& content,
                      std::function<void()> then) {
    Bind(Alert(parent, title, content, false), "BG/Button_oneButton", std::move(then), true);
}

void OneButtonStaying(engine::Node* parent, const std::string& title, const std::string& content,
                      std::function<void()> onPress) {
    Bind(Alert(parent, title, content, false), "BG/Button_oneButton", std::move(onPress), false);
}

void TwoButton(engine::Node* parent, const std::string& title, const std::string& content,
               std::function<void()> onCancel, std::function<void()> onConfirm) {
    engine::Node& alert = Alert(parent, title, content, true);
    Bind(alert, "BG/Button_twoButton/Button_confirm", std::move(onConfirm), true);
    Bind(alert, "BG/Button_twoButton/Button_cancel", std::move(onCancel), true);
}

}  // namespace Quon::Kesh::LoginNotices
#endif
