#pragma once
// A one-line text entry: pressing it focuses it (the event system selects
// it); while focused it takes the frame's typed text and keys (backspace
// deletes the last character, enter ends the edit); pressing elsewhere ends
// the edit too. The text shows in its text child and the placeholder child
// shows while the text is empty. The character limit counts characters
// (code points), 0 = none.

#include "platform/ui/Listeners.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

#include <string>

namespace engine::ui {

class InputField : public Selectable, public ISelectHandler, public IPointerClickHandler {
public:
    const std::string& GetText() const { return text_; }
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    int CharacterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);

    Text* TextComponent() const { return textComponent_.TryGet(); }
    Graphic* Placeholder() const { return placeholder_.TryGet(); }

    bool IsFocused() const { return focused_; }
    // Focus and selection: keyboard input goes here until the edit ends.
    void ActivateInputField();
    void DeactivateInputField();

    // Inserts text as if typed (limit applied); for the front end and scripts.
    void TypeText(const std::string& utf8);
    void Backspace();

    Listeners<const std::string&>& OnValueChanged() { return onValueChanged_; }
    Listeners<const std::string&>& OnEndEdit() { return onEndEdit_; }

    void OnSelect() override;
    void OnDeselect() override;
    void OnPointerClick(PointerEventData& e) override;

    void Awake() override;
    void OnDisable() override;
    void Update(float dt) override;
    void Load(const nlohmann::json& fields) override;
    void Save(nlohmann::json& fields) const override;

private:
    void Set(std::string text, bool notify);
    void Refresh();

    std::string text_;
    int characterLimit_ = 0;
    bool focused_ = false;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    std::string textPath_ = "Text";
    std::string placeholderPath_ = "Placeholder";
    Listeners<const std::string&> onValueChanged_;
    Listeners<const std::string&> onEndEdit_;
};

// Number of code points in UTF-8 text, and the text cut to `limit` of them.
size_t Utf8Length(const std::string& s);
std::string Utf8Truncate(const std::string& s, size_t limit);

}  // namespace engine::ui
