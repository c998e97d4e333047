/*
 * Edits one line of UTF-8 text while the field has focus. Update feeds typed text and keys to
 * TypeText and Backspace, and these, like the public setters, go through Set, which applies the
 * character limit, refreshes the visible text and placeholder, and notifies listeners. Focus
 * begins by click or selection and ends by Enter, deselection, disabling or loss of
 * interactability, each ending with one end-edit call.
 */
#include "platform/ui/InputField.h"

#include "platform/core/Input.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiJson.h"

namespace engine::ui {

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

size_t Utf8Length(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) {
        if (!IsContinuation(c)) ++n;
    }
    return n;
}

// Cuts at the first byte of the character past the limit, so a multi-byte character is never
// split. For "aéb" and limit 2 the bytes are 1 + 2 + 1; the count reaches 2 at byte 3, and "aé" is
// returned.
std::string Utf8Truncate(const std::string& s, size_t limit) {
    size_t count = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (IsContinuation(static_cast<unsigned char>(s[i]))) continue;
        if (count == limit) return s.substr(0, i);
        ++count;
    }
    return s;
}

void InputField::SetText(std::string text) { Set(std::move(text), true); }

void InputField::SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }

void InputField::Set(std::string text, bool notify) {
    if (characterLimit_ > 0) text = Utf8Truncate(text, static_cast<size_t>(characterLimit_));
    // Compared after truncation, so typing into a full field notifies nobody. With limit 5,
    // "hello" plus "x" is cut back to "hello".
    if (text == text_) {
        Refresh();
        return;
    }
    text_ = std::move(text);
    Refresh();
    if (notify) onValueChanged_.Invoke("input field value listener", text_);
}

void InputField::SetCharacterLimit(int limit) {
    // Zero means no limit, and negative values count as zero.
    characterLimit_ = limit < 0 ? 0 : limit;
    Set(text_, true);
}

void InputField::Refresh() {
    if (Text* t = textComponent_.TryGet()) t->SetText(text_);
    if (Graphic* p = placeholder_.TryGet()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    EventSystem::Of(GetWorld()).SetSelected(&GetNode());
    focused_ = true;
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the listeners run and the selection is dropped, so a nested call here or to
    // OnDeselect returns early and end-edit is not reported twice.
    focused_ = false;
    onEndEdit_.Invoke("input field end-edit listener", text_);
    EventSystem* events = GetWorld().FindService<EventSystem>();
    if (events && events->Selected() == &GetNode()) events->SetSelected(nullptr);
}

void InputField::TypeText(const std::string& utf8) {
    std::string filtered;
    for (char c : utf8) {
        // One line: line breaks and control characters are not text here.
        if (static_cast<unsigned char>(c) >= 0x20 || (c & 0x80)) filtered.push_back(c);
    }
    if (filtered.empty()) return;
    Set(text_ + filtered, true);
}

void InputField::Backspace() {
    if (text_.empty()) return;
    // Steps back to the lead byte, removing a whole code point: "aé" has 3 bytes, end moves from 2
    // to 1, and "a" remains.
    size_t end = text_.size() - 1;
    while (end > 0 && IsContinuation(static_cast<unsigned char>(text_[end]))) --end;
    Set(text_.substr(0, end), true);
}

void InputField::OnSelect() {
    if (IsInteractable()) focused_ = true;
}

void InputField::OnDeselect() {
    if (!focused_) return;
    focused_ = false;
    onEndEdit_.Invoke("input field end-edit listener", text_);
}

void InputField::OnPointerClick(PointerEventData& /*e*/) {
    if (!focused_) ActivateInputField();
}

void InputField::Update(float /*dt*/) {
    if (!focused_) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    const Input& input = GetWorld().GetInput();
    // Typed text goes in before the keys, so text arriving in the same frame as Enter is part of
    // the end-edit value.
    if (!input.TypedText().empty()) TypeText(input.TypedText());
    for (int key : input.KeysPressed()) {
        if (key == Input::kBackspace) {
            Backspace();
        } else if (key == Input::kEnter) {
            DeactivateInputField();
            return;
        }
    }
}

void InputField::Awake() {
    Selectable::Awake();
    Node& node = GetNode();
    // Paths are resolved only here, so Load must come first for its paths to count. Load does not
    // apply the limit either; the text is cut below without notifying listeners.
    if (Node* t = node.Find(textPath_)) textComponent_ = Ref<Text>(t->GetComponent<Text>());
    if (Node* p = node.Find(placeholderPath_)) placeholder_ = Ref<Graphic>(p->GetComponent<Graphic>());
    if (characterLimit_ > 0) text_ = Utf8Truncate(text_, static_cast<size_t>(characterLimit_));
    Refresh();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::Load(const nlohmann::json& fields) {
    Selectable::Load(fields);
    text_ = json::ReadString(fields, "text", text_);
    characterLimit_ = json::ReadInt(fields, "characterLimit", characterLimit_);
    textPath_ = json::ReadString(fields, "textComponent", textPath_);
    placeholderPath_ = json::ReadString(fields, "placeholder", placeholderPath_);
}

void InputField::Save(nlohmann::json& fields) const {
    Selectable::Save(fields);
    fields["text"] = text_;
    fields["characterLimit"] = characterLimit_;
    fields["textComponent"] = textPath_;
    fields["placeholder"] = placeholderPath_;
}

}  // namespace engine::ui
