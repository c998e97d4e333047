/*
 * Passes each login notice to one call of the framework's Notice, so the only decision made here
 * is which alert overload runs, and with it whether the button closes the alert.
 */
#include "account/LoginNotices.h"

#include "foundation/Notice.h"

namespace Quon::Kesh::LoginNotices {

void Toast(engine::Node* parent, const std::string& content) { Notice::ShowToast(parent, content); }

void OneButtonClosing(engine::Node* parent, const std::string& title, const std::string& content,
                      std::function<void()> then) {
    Notice::ShowOneButtonAlert(parent, title, content, std::move(then));
}

void OneButtonStaying(engine::Node* parent, const std::string& title, const std::string& content,
                      std::function<void()> onPress) {
    // The callback type is spelled out because a lambda taking a Node& picks the overload that
    // leaves the alert up; the pressed node itself is not needed.
    Notice::ShowOneButtonAlert(parent, title, content,
                               std::function<void(engine::Node&)>([onPress](engine::Node&) { onPress(); }));
}

void TwoButton(engine::Node* parent, const std::string& title, const std::string& content,
               std::function<void()> onCancel, std::function<void()> onConfirm) {
    Notice::ShowTwoButtonAlert(parent, title, content, std::move(onCancel), std::move(onConfirm));
}

}  // namespace Quon::Kesh::LoginNotices
