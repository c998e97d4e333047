/*
 * Keeps a chosen index within the option list, mirrors it in the caption, and builds the pop-up
 * list from plain nodes when opened. Value changes go through Set, which clamps, refreshes the
 * caption and then notifies if asked. Show puts a blocker and a list under the outermost canvas,
 * not under the dropdown, so Hide and OnDisable must remove them explicitly. Their buttons call
 * back through a weak reference to the dropdown.
 */
#include "platform/ui/Dropdown.h"

#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiJson.h"

#include <algorithm>

namespace engine::ui {

void Dropdown::SetOptions(std::vector<std::string> options) {
    options_ = std::move(options);
    // Clamps the old index to the new list without notifying: index 5 with three options becomes
    // 2.
    Set(value_, false);
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    // Appending keeps the index valid, but the caption may go from empty to the first option.
    RefreshCaption();
}

void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
    RefreshCaption();
}

void Dropdown::SetValue(int index) { Set(index, true); }
void Dropdown::SetValueWithoutNotify(int index) { Set(index, false); }

void Dropdown::Set(int index, bool notify) {
    const int clamped = options_.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options_.size()) - 1);
    // Compared after clamping: with three options and value 2, asking for 9 gives 2 again and
    // notifies nobody.
    const bool changed = clamped != value_;
    value_ = clamped;
    // Done before the listeners run, so they see the new value and caption together.
    RefreshCaption();
    if (changed && notify) onValueChanged_.Invoke("dropdown value listener", value_);
}

std::string Dropdown::CaptionText() const {
    // Load stores the index unchecked, so it can be out of range until Awake clamps it.
    if (value_ < 0 || value_ >= static_cast<int>(options_.size())) return {};
    return options_[static_cast<size_t>(value_)];
}

void Dropdown::RefreshCaption() {
    if (Text* caption = caption_.TryGet()) caption->SetText(CaptionText());
}

void Dropdown::Show() {
    // A second list would overwrite the references to the first, and Hide could no longer remove
    // it.
    if (IsExpanded() || !IsInteractable()) return;
    const Canvas* canvas = Canvas::RootOf(GetNode());
    if (!canvas) return;
    Node& host = canvas->GetNode();
    const RectTransform& self = RectTransform::Ensure(GetNode());
    const ui::Rect rect = self.GetRect();
    const int fontSize = caption_.Alive() ? caption_->FontSize() : 28;
    // The buttons below live outside the dropdown's subtree and may outlive it, so they hold this
    // reference instead of a raw pointer.
    Ref<Dropdown> owner(this);

    // Behind the list: a transparent sheet over the whole canvas.
    Node& blocker = host.AddChild("Blocker");
    RectTransform& blockerRect = RectTransform::Ensure(blocker);
    blockerRect.SetAnchors({0, 0}, {1, 1});
    blockerRect.SetSizeDelta({0, 0});
    blockerRect.SetAnchoredPosition({0, 0});
    // Though clear, the image gives raycasts a graphic to hit; without it the blocker's button
    // would get no taps.
    blocker.AddComponent<Image>().SetColor({0, 0, 0, 0});
    blocker.AddComponent<Button>().AddListener([owner] {
        if (Dropdown* d = owner.TryGet()) d->Hide();
    });

    // Added after the blocker so that it is drawn, and hit, in front of it.
    Node& list = host.AddChild("Dropdown List");
    RectTransform& listRect = RectTransform::Ensure(list);
    const float height = itemHeight_ * static_cast<float>(options_.size());
    // With the pivot at the top centre, the list hangs down from the point where it is placed.
    listRect.SetPivot({0.5f, 1.0f});
    listRect.SetSizeDelta({rect.width, height});
    // Just below the dropdown, in the canvas's space.
    const Vec2 below = host.InverseTransformPoint(GetNode().TransformPoint({rect.Center().x, rect.YMin()}));
    listRect.PlaceAt(below);
    list.AddComponent<Image>().SetColor({1, 1, 1, 1});
    for (size_t i = 0; i < options_.size(); ++i) {
        Node& item = list.AddChild("Item " + std::to_string(i));
        RectTransform& itemRect = RectTransform::Ensure(item);
        itemRect.SetAnchors({0, 1}, {1, 1});
        itemRect.SetPivot({0.5f, 1.0f});
        itemRect.SetSizeDelta({0, itemHeight_});
        // Items stack down from the list's top edge: at the default height of 60, item 2 sits at y
        // = -120.
        itemRect.SetAnchoredPosition({0, -itemHeight_ * static_cast<float>(i)});
        item.AddComponent<Image>().SetColor(static_cast<int>(i) == value_ ? Color{0.85f, 0.92f, 1, 1} : Color{1, 1, 1, 1});
        const int index = static_cast<int>(i);
        item.AddComponent<Button>().AddListener([owner, index] {
            if (Dropdown* d = owner.TryGet()) {
                d->SetValue(index);
                d->Hide();
            }
        });
        Node& label = item.AddChild("Label");
        RectTransform& labelRect = RectTransform::Ensure(label);
        labelRect.SetAnchors({0, 0}, {1, 1});
        // The anchors stretch the label over the item; -20 makes it 20 units narrower.
        labelRect.SetSizeDelta({-20, 0});
        labelRect.SetAnchoredPosition({0, 0});
        Text& text = label.AddComponent<Text>();
        text.SetText(options_[i]);
        text.SetFontSize(fontSize);
        text.SetAlignment(TextAnchor::MiddleLeft);
        text.SetColor({0.2f, 0.2f, 0.2f, 1});
        // Lets taps pass through the label to the item's image.
        text.SetRaycastTarget(false);
    }
    blocker_ = Ref<Node>(&blocker);
    list_ = Ref<Node>(&list);
}

void Dropdown::Hide() {
    World& world = GetWorld();
    if (Node* list = list_.TryGet()) world.Destroy(*list);
    if (Node* blocker = blocker_.TryGet()) world.Destroy(*blocker);
    // Cleared at once, so IsExpanded turns false whenever the world actually removes the nodes.
    list_.Reset();
    blocker_.Reset();
}

void Dropdown::OnPointerClick(PointerEventData& /*e*/) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    if (IsExpanded()) {
        Hide();
    } else {
        Show();
    }
}

void Dropdown::Awake() {
    Selectable::Awake();
    if (Node* label = GetNode().Find(captionPath_)) caption_ = Ref<Text>(label->GetComponent<Text>());
    // Brings the loaded index into range without telling listeners.
    Set(value_, false);
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // The list sits under the canvas, so disabling the dropdown's node would leave it on screen.
    if (IsExpanded()) Hide();
}

void Dropdown::Load(const nlohmann::json& fields) {
    Selectable::Load(fields);
    if (auto it = fields.find("options"); it != fields.end() && it->is_array()) {
        options_.clear();
        for (const auto& o : *it) {
            // Entries that are not strings are dropped, which shifts the indices of later options
            // down.
            if (o.is_string()) options_.push_back(o.get<std::string>());
        }
    }
    value_ = json::ReadInt(fields, "value", value_);
    captionPath_ = json::ReadString(fields, "captionText", captionPath_);
    itemHeight_ = json::ReadFloat(fields, "itemHeight", itemHeight_);
}

void Dropdown::Save(nlohmann::json& fields) const {
    Selectable::Save(fields);
    fields["options"] = options_;
    fields["value"] = value_;
    fields["captionText"] = captionPath_;
    fields["itemHeight"] = itemHeight_;
}

}  // namespace engine::ui
