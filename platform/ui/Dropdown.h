#pragma once
// A drop-down: a caption label showing the chosen option; a tap opens the
// option list in front of everything on the dropdown's canvas (with a
// transparent blocker behind it, so a tap outside closes it); choosing an
// option sets the value and closes the list. Value listeners hear changes.

#include "platform/ui/Listeners.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

#include <string>
#include <vector>

namespace engine::ui {

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    const std::vector<std::string>& Options() const { return options_; }
    void SetOptions(std::vector<std::string> options);
    void AddOptions(const std::vector<std::string>& options);
    void ClearOptions();

    int Value() const { return value_; }
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    // The chosen option's text ("" without options).
    std::string CaptionText() const;
    Text* CaptionLabel() const { return caption_.TryGet(); }

    Listeners<int>& OnValueChanged() { return onValueChanged_; }

    bool IsExpanded() const { return list_.Alive(); }
    void Show();
    void Hide();
    // The list's option buttons' node (while shown), for tests and scripts.
    Node* ListNode() const { return list_.TryGet(); }

    void OnPointerClick(PointerEventData& e) override;

    void Awake() override;
    void OnDisable() override;
    void Load(const nlohmann::json& fields) override;
    void Save(nlohmann::json& fields) const override;

private:
    void Set(int index, bool notify);
    void RefreshCaption();

    std::vector<std::string> options_;
    int value_ = 0;
    float itemHeight_ = 60.0f;
    Ref<Text> caption_;
    std::string captionPath_ = "Label";
    Ref<Node> list_;
    Ref<Node> blocker_;
    Listeners<int> onValueChanged_;
};

}  // namespace engine::ui
