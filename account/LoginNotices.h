#pragma once
// The login scene's toasts and alerts, in one place: they go through the
// framework's notices (Quon::Kesh::Notice), each a copy of "Pub_UI/Alert" or
// "Pub_UI/toastMenu" under the given parent.

#include <functional>
#include <string>

namespace engine {
class Node;
}

namespace Quon::Kesh::LoginNotices {

void Toast(engine::Node* parent, const std::string& content);
// The button closes the alert, then calls `then` (the retry alerts).
void OneButtonClosing(engine::Node* parent, const std::string& title, const std::string& content,
                      std::function<void()> then);
// The button calls `onPress` and leaves the alert up (the update alert).
void OneButtonStaying(engine::Node* parent, const std::string& title, const std::string& content,
                      std::function<void()> onPress);
// Either button closes the alert first.
void TwoButton(engine::Node* parent, const std::string& title, const std::string& content,
               std::function<void()> onCancel, std::function<void()> onConfirm);

}  // namespace Quon::Kesh::LoginNotices
