/*
 * Places a prop on its grid cell, shows the child that matches its type, and lowers it a little on
 * each running frame until it has dropped out of play. The numeric value of the type indexes both
 * name tables, so the enum and the tables must keep the same order. The prop's children must
 * already exist when Init runs, because it looks the child up by name.
 */
#include "brick/Prop.h"

#include "brick/Debug.h"
#include "brick/GameStateNotice.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"

#include <array>

namespace Quon::DZK {
namespace {

constexpr std::array<const char*, 7> kChildren = {"Prop_increase attack", "Prop_strive", "Prop_Split", "Prop_increase",
                                                  "Prop_shorten",         "Prop_no_die", "Prop_BallChangeBig"};
constexpr std::array<const char*, 7> kNames = {"DamageIncreasedProp", "ImpactProp", "SplitProp", "RacketGrowthProp",
                                               "RacketShorteningProp", "NoDie",     "BallChangeBig"};

}  // namespace

const char* Prop::ChildName(EnumPropType type) {
    const auto i = static_cast<size_t>(type);
    return i < kChildren.size() ? kChildren[i] : nullptr;
}

const char* Prop::Name(EnumPropType type) {
    const auto i = static_cast<size_t>(type);
    return i < kNames.size() ? kNames[i] : "?";
}

void Prop::Init(EnumPropType pt, int x, int y) {
    PropType = pt;
    SetPropPos(x, y);
    if (const char* child = ChildName(pt)) {
        if (engine::Node* node = GetNode().Find(child)) node->SetActive(true);
    }
}

void Prop::SetPropPos(int x, int y) {
    // The grid is 12 columns by 20 rows. A cell outside it leaves the node where it was, though
    // Init still shows the child.
    if (x < 0 || x > 11 || y < 0 || y > 19) {
        Debug::LogError("设置道具位置 异常 x =" + std::to_string(x) + " y =" + std::to_string(y));
        return;
    }
    // Cell (0, 0) lands at (0.3, -0.35) and cell (11, 19) at (6.9, -6.05).
    GetNode().SetLocalPosition({(x * 60.0f + 30.0f) / 100.0f, (y * -30.0f - 35.0f) / 100.0f, 0.0f});
}

void Prop::Update(float dt) {
    if (!GameStateNotice::Is(EnumGameState::Running)) return;
    engine::Node& self = GetNode();
    engine::Vec3 p = self.LocalPosition();
    p.y -= kFallSpeed * dt;
    self.SetLocalPosition(p);
    if (p.y < kLostBelow) engine::Destroy(self);
}

}  // namespace Quon::DZK
