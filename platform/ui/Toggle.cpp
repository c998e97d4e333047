/*
 * Both setters funnel into Toggle::Set, which asks the group whether a switch-off is allowed,
 * stores the flag, lets the group turn its other members off, updates the graphic and runs the
 * listeners last. The group calls back into SetIsOn on those members, and the recursion ends
 * because Set returns early when nothing changes. Load only stores path strings; Awake turns them
 * into component references, so loaded paths take effect only when Load has run first.
 */
#include "platform/ui/Toggle.h"

#include "platform/core/Node.h"
#include "platform/ui/UiJson.h"

#include <algorithm>

namespace engine::ui {

// ---------------------------------------------------------------- toggle

void Toggle::SetIsOn(bool on) { Set(on, true); }

// Silences only this toggle's listeners: members that the group turns off as a result still notify
// theirs.
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    ToggleGroup* group = group_.TryGet();
    // The last toggle on in a group that allows no switch-off stays on.
    if (!on && isOn_ && group && group->IsActiveAndEnabled() && !group->AllowSwitchOff()) {
        // With two members on, either may still go off; only a sole active one is held. Forcing
        // `on` back to true makes the next check see no change, so listeners stay quiet.
        const auto active = group->ActiveToggles();
        if (active.size() == 1 && active.front() == this) on = true;
    }
    if (on == isOn_) return;
    isOn_ = on;
    // The flag is stored before the group is told. With A on and B turning on, A then finds two
    // active members and may go off; told earlier, A would count as the last one and refuse.
    if (on && group && group->IsActiveAndEnabled()) group->NotifyToggleOn(*this);
    ShowGraphic();
    if (notify) onValueChanged_.Invoke("toggle value listener", isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic_.TryGet()) g->SetEnabled(isOn_);
}

void Toggle::SetGraphic(Graphic* graphic) {
    graphic_ = Ref<Graphic>(graphic);
    ShowGraphic();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.TryGet()) old->Unregister(*this);
    group_ = Ref<ToggleGroup>(group);
    if (group) {
        // Registering comes before the notification for the same reason: the newcomer must count
        // as active, or a lone member already on would refuse to go off.
        group->Register(*this);
        if (isOn_) group->NotifyToggleOn(*this);
    }
}

void Toggle::OnPointerClick(PointerEventData& /*e*/) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::Awake() {
    Selectable::Awake();
    Node& node = GetNode();
    if (!graphicPath_.empty()) {
        if (Node* target = node.Find(graphicPath_)) graphic_ = Ref<Graphic>(target->GetComponent<Graphic>());
    }
    if (!groupPath_.empty()) {
        // Relative to the toggle's parent: groups usually sit on the row.
        Node* host = node.Parent() ? node.Parent()->Find(groupPath_) : nullptr;
        // When the parent's lookup finds nothing, the path is tried from the toggle itself.
        if (!host) host = node.Find(groupPath_);
        if (ToggleGroup* group = host ? host->GetComponent<ToggleGroup>() : nullptr) SetGroup(group);
    }
    ShowGraphic();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* group = group_.TryGet()) group->Unregister(*this);
}

void Toggle::Load(const nlohmann::json& fields) {
    Selectable::Load(fields);
    // The current value is the fallback, so a missing or wrongly typed field changes nothing.
    isOn_ = json::ReadBool(fields, "isOn", isOn_);
    graphicPath_ = json::ReadString(fields, "graphic", graphicPath_);
    groupPath_ = json::ReadString(fields, "group", groupPath_);
}

void Toggle::Save(nlohmann::json& fields) const {
    Selectable::Save(fields);
    fields["isOn"] = isOn_;
    if (!graphicPath_.empty()) fields["graphic"] = graphicPath_;
    if (!groupPath_.empty()) fields["group"] = groupPath_;
}

// ---------------------------------------------------------------- group

void ToggleGroup::Register(Toggle& toggle) {
    for (const auto& t : toggles_) {
        if (t == &toggle) return;
    }
    toggles_.emplace_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
    // Dead references are swept out along with the leaving toggle.
    toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(),
                                  [&](const Ref<Toggle>& t) { return !t.Alive() || t == &toggle; }),
                   toggles_.end());
}

void ToggleGroup::NotifyToggleOn(Toggle& on) {
    // Iterates over a copy because SetIsOn runs listeners, and one that registers or unregisters a
    // toggle would invalidate iterators into toggles_.
    const auto members = toggles_;
    for (const auto& ref : members) {
        Toggle* t = ref.TryGet();
        if (t && t != &on && t->IsOn()) t->SetIsOn(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& ref : toggles_) {
        if (Toggle* t = ref.TryGet(); t && t->IsOn()) out.push_back(t);
    }
    return out;
}

void ToggleGroup::SetAllTogglesOff() {
    const bool allow = allowSwitchOff_;
    // Switch-off is allowed for the duration of the loop, otherwise the last toggle would stay on:
    // with A and B on, A goes off and B is then the sole active one.
    allowSwitchOff_ = true;
    const auto members = toggles_;
    for (const auto& ref : members) {
        if (Toggle* t = ref.TryGet()) t->SetIsOn(false);
    }
    allowSwitchOff_ = allow;
}

void ToggleGroup::Load(const nlohmann::json& fields) {
    allowSwitchOff_ = json::ReadBool(fields, "allowSwitchOff", allowSwitchOff_);
}

void ToggleGroup::Save(nlohmann::json& fields) const { fields["allowSwitchOff"] = allowSwitchOff_; }

}  // namespace engine::ui
