#pragma once
// A check box: a tap flips it; its graphic (the tick) is shown while it is
// on; value listeners hear every change. In a toggle group, turning one on
// turns the others off, and the last one on stays on unless the group
// allows switching off.

#include "platform/ui/Listeners.h"
#include "platform/ui/Selectable.h"

#include <string>
#include <vector>

namespace engine::ui {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    Listeners<bool>& OnValueChanged() { return onValueChanged_; }

    Graphic* GetGraphic() const { return graphic_.TryGet(); }
    void SetGraphic(Graphic* graphic);
    ToggleGroup* Group() const { return group_.TryGet(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& e) override;

    void Awake() override;
    void OnDestroy() override;
    void Load(const nlohmann::json& fields) override;
    void Save(nlohmann::json& fields) const override;

private:
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool isOn_ = true;
    Listeners<bool> onValueChanged_;
    Ref<Graphic> graphic_;
    Ref<ToggleGroup> group_;
    std::string graphicPath_;
    std::string groupPath_;
};

class ToggleGroup : public Component {
public:
    bool AllowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool v) { allowSwitchOff_ = v; }

    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    // Turns every other member off (the group's rule when `on` turns on).
    void NotifyToggleOn(Toggle& on);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff();

    void Load(const nlohmann::json& fields) override;
    void Save(nlohmann::json& fields) const override;

private:
    std::vector<Ref<Toggle>> toggles_;
    bool allowSwitchOff_ = false;
};

}  // namespace engine::ui
