/*
 * Runs an item bar where a tap on an icon suspends play and opens that item's tips, and a tap on a
 * use button closes them and emits the item's event. An item's name is the key to its nodes: icon
 * and button names are built from it, so the template, the table and OnButton must agree on the
 * same strings. Whether an item is open is not stored here but read from the game state and the
 * active flag of its frame.
 */
#include "brick/PropUse.h"

#include "brick/Ball.h"
#include "brick/Debug.h"
#include "brick/Game.h"
#include "brick/GameStateNotice.h"
#include "brick/SoundsHandle.h"
#include "platform/core/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <array>

namespace Quon::DZK {
namespace {

constexpr const char* kContent = "Scroll View/Viewport/Content/";
constexpr std::array<const char*, 3> kItems = {"新增一颗球", "球分裂", "球拍增长"};

void SetActive(engine::Node* node, bool on) {
    if (node) node->SetActive(on);
}

void SetText(engine::Node* node, const std::string& value) {
    if (auto* text = node ? node->GetComponent<engine::ui::Text>() : nullptr) text->SetText(value);
}

// Suspend counts as well as Running, because ShowItem suspends play before it reveals a use
// button.
bool Acting() { return GameStateNotice::Is(EnumGameState::Running) || GameStateNotice::Is(EnumGameState::Suspend); }

}  // namespace

// The unnamed grouping child holding this item's icon.
engine::Node* PropUse::Group(const std::string& item) {
    // Groups are told apart by the icon they hold, so their own names and order do not matter.
    engine::Node* content = GetNode().Find("Scroll View/Viewport/Content");
    if (!content) return nullptr;
    for (engine::Node* group : content->Children()) {
        if (group->Find("道具-" + item)) return group;
    }
    return nullptr;
}

void PropUse::Start() {
    for (const char* item : kItems) {
        engine::Node* group = Group(item);
        if (!group) continue;
        // Icon and use button share one handler, which tells them apart by node name.
        auto bind = [this](engine::Node* node) { Game::BindTouch(node, [this](engine::Node& n) { OnButton(n); }); };
        bind(group->Find(std::string("道具-") + item));
        bind(group->Find(std::string(item) + "使用按钮"));
    }
    HideAll();
    Events::GameState::GameStateChangeEvent.On(this, &PropUse::GameStateChange);
}

void PropUse::OnDestroy() { Events::GameState::GameStateChangeEvent.Off(this, &PropUse::GameStateChange); }

void PropUse::GameStateChange(EnumGameState, EnumGameState newState) {
    // Loading closes tips left open from the round before.
    if (newState == EnumGameState::Loading) HideAll();
}

void PropUse::HideAll() {
    for (const char* item : kItems) {
        if (engine::Node* group = Group(item)) {
            SetActive(group->Find("框"), false);
            SetActive(group->Find(std::string(item) + "使用按钮"), false);
        }
    }
    // The tips panel is shared by the three items, so it sits outside their groups.
    SetActive(GetNode().Find(std::string(kContent) + "propTips"), false);
}

void PropUse::ShowItem(const std::string& item) {
    engine::Node* group = Group(item);
    if (!group) return;
    GameStateNotice::SetGameState(EnumGameState::Suspend);
    // Closing everything first means that switching from one item to another leaves a single frame
    // and use button showing.
    HideAll();
    SetActive(group->Find("框"), true);
    SetActive(group->Find(item + "使用按钮"), true);
    engine::Node* tips = GetNode().Find(std::string(kContent) + "propTips");
    SetActive(tips, true);
    // Without a tips panel the frame and use button are already on, so the item can still be used.
    if (!tips) return;
    engine::Node* icon = group->Find("道具-" + item);
    auto* from = icon ? icon->GetComponent<engine::ui::Image>() : nullptr;
    auto* to = tips->Find("propIcon") ? tips->Find("propIcon")->GetComponent<engine::ui::Image>() : nullptr;
    // The tips borrow the sprite from the item's own icon, so a new picture there needs no change
    // here.
    if (from && to) to->SetSprite(from->GetSprite());
    SetText(tips->Find("propName"), item);
    SetText(tips->Find("propIntroduce"), item + "描述");
}

void PropUse::OnButton(engine::Node& node) {
    if (!Acting()) return;
    SoundsHandle::TouchAudioPlay();
    const std::string name = node.Name();
    Debug::Log("touch " + name + " button! this = " + GetNode().Name() + "!");
    for (const char* item : kItems) {
        if (name != std::string("道具-") + item) continue;
        // The frame is lit only while its item is open, which tells a second tap on the same item
        // from a tap on another one.
        engine::Node* frame = Group(item) ? Group(item)->Find("框") : nullptr;
        // A second tap on the open item closes its tips.
        if (GameStateNotice::Is(EnumGameState::Suspend) && frame && frame->ActiveSelf()) {
            GameStateNotice::SetGameState(EnumGameState::Running);
            HideAll();
        } else {
            ShowItem(item);
        }
        return;
    }
    if (name == "新增一颗球使用按钮") {
        // With the maximum number of balls in play the tap does nothing: the tips stay open and
        // play stays suspended.
        if (Ball::BallNum >= Ball::MaxBallNum) return;
        HideAll();
        Events::Playing::PlayingEvent.Emit(EnumPlayingEvent::AddOneBall);
    } else if (name == "球拍增长使用按钮") {
        HideAll();
        GameStateNotice::SetGameState(EnumGameState::Running);
        // Racket listens for this event and lengthens itself. At its maximum length it ignores the
        // event, but play has resumed all the same.
        Events::Playing::Racket::RacketEvent.Emit(EnumRacketEvent::RacketGrowthProp);
    } else if (name == "球分裂使用按钮") {
        if (Ball::BallNum >= Ball::MaxBallNum) return;
        HideAll();
        GameStateNotice::SetGameState(EnumGameState::Running);
        Events::Playing::Ball::BallEvent.Emit(EnumBallEvent::Split);
    }
}

}  // namespace Quon::DZK
