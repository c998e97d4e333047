/*
 * Draws a dark sheet with one rectangular hole and walks the player through a tutorial level's
 * steps. initNovice must run first: it binds the parts that NoviceData moves and fills for each
 * step. Update measures the hole every frame, RefreshHole stores its corners, and BuildMesh cuts
 * the sheet from them. setResetTime hides the step and starts nextTime, which Update counts down
 * before showing the next one. Once ended_ is set, by the last step, a skip or endNovice, nothing
 * here clears it.
 */
#include "match3/eliminate_noviceMenu.h"

#include "foundation/DataCollect.h"
#include "foundation/LevelDataMgr.h"
#include "match3/Eliminate_GameData.h"
#include "platform/core/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mesh.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TemplateWiring.h"
#include "platform/ui/Text.h"

namespace {

engine::Color Dark(int alpha) { return engine::Color::FromBytes(0, 0, 0, alpha); }

}  // namespace

bool eliminate_noviceMenu::IsNoviceLevel(int level) {
    switch (level) {
    case 1: case 2: case 3: case 4: case 6: case 11: case 16: case 81: return true;
    default: return false;
    }
}

void eliminate_noviceMenu::Awake() {
    Graphic::Awake();
    _cachetrans = &GetRectTransform();
}

void eliminate_noviceMenu::initNovice() {
    engine::Node& self = GetNode();
    _target = &engine::ui::RectTransform::Ensure(engine::ui::NeedChild(self, "mask"));
    tipText = &engine::ui::NeedComponent<engine::ui::Text>(self, "tipFrame/tipText");
    blockImage = &engine::ui::NeedComponent<engine::ui::Image>(self, "tipFrame/tipText/block");
    finger = &engine::ui::NeedChild(self, "fingerParent");
    NoviceData.initNoviceRect();
    // ShowNextStep returns without doing anything while one of the four parts is unbound, so it
    // comes after them and after the steps are loaded.
    ShowNextStep(false);
    engine::ui::OnClick(engine::ui::NeedChild(self, "skipBtn"), *this, [this] { Skip(); });
    // Only touches outside the hole land on the overlay itself.
    engine::ui::OnClick(self, *this, [this] { jumpNext(); });
}

void eliminate_noviceMenu::ShowNextStep(bool onlyAfterExplanation) {
    engine::ui::RectTransform* hole = _target.TryGet();
    engine::ui::Text* text = tipText.TryGet();
    engine::ui::Image* picture = blockImage.TryGet();
    engine::Node* hand = finger.TryGet();
    if (!hole || !text || !picture || !hand) return;
    if (onlyAfterExplanation) NoviceData.jumpNext(hole->GetNode(), *text, *picture, *hand);
    else NoviceData.setLevelState(hole->GetNode(), *text, *picture, *hand);
    // The last step has gone: the overlay hid itself for the rest of the level.
    if (!GetNode().ActiveSelf()) ended_ = true;
    // The step may have moved or resized the hole, so the next RefreshHole has to measure again.
    _canrefresh = true;
}

void eliminate_noviceMenu::setResetTime() {
    if (ended_) return;
    // Assigned, not added: a second call with 0.5 s left starts the full 1.5 s again (2 s on level
    // 4).
    nextTime = Eliminate_GameData::CurLevel == 4 ? kResetTimeLevelFour : kResetTime;
    setShowAndHide(false);
}

void eliminate_noviceMenu::setShowAndHide(bool isShow) {
    engine::Node* frame = TipFrame();
    engine::Node* hand = finger.TryGet();
    if (!isShow) {
        SetColor(Dark(kHiddenAlpha));
        if (frame) frame->SetActive(false);
        // A hole of no size: the overlay takes every touch while it waits.
        if (engine::ui::RectTransform* hole = _target.TryGet()) hole->SetSize({0, 0});
        if (hand) hand->SetActive(false);
        _canrefresh = true;
        return;
    }
    // Checked only on the way to showing, so hiding still works after the end.
    if (ended_) return;
    SetColor(Dark(kShownAlpha));
    if (frame) frame->SetActive(true);
    // Shown before the step is set, so that a step without a finger hides it.
    if (hand) hand->SetActive(true);
    ShowNextStep(false);
}

// Reached as the parent of the tip text, so it is null until initNovice has bound that text.
engine::Node* eliminate_noviceMenu::TipFrame() const {
    const engine::ui::Text* text = tipText.TryGet();
    return text ? text->GetNode().Parent() : nullptr;
}

void eliminate_noviceMenu::setTarget(engine::ui::RectTransform& target) {
    _target = &target;
    _canrefresh = true;
    RefreshHole();
}

void eliminate_noviceMenu::jumpNext() {
    // A tap while the next step waits must not skip a step.
    if (ended_ || nextTime > 0.0f) return;
    ShowNextStep(true);
}

void eliminate_noviceMenu::endNovice() {
    NoviceData.clearAll();
    nextTime = 0.0f;
    ended_ = true;
    GetNode().SetActive(false);
}

void eliminate_noviceMenu::Skip() {
    if (ended_) return;
    endNovice();
    // The overlay is already closed here; without a current level only the report is left out.
    if (!LevelDataMgr::IsHaveLevel(LevelDataMgr::GetCurLevel())) return;
    const LevelDataMgr::LevelData& level = LevelDataMgr::GetLevelData();
    Quon::Kesh::DataCollect::Game::tutorialskip(level.SmallLevel, level.BigLevel);
}

void eliminate_noviceMenu::Update(float dt) {
    if (ended_) {
        // Hides the node again if something activated it after the end.
        GetNode().SetActive(false);
        return;
    }
    // Set every frame so that the hole follows a target that moves or changes size.
    _canrefresh = true;
    RefreshHole();
    if (nextTime <= 0.0f) return;
    nextTime -= dt;
    // With nextTime at 0.01 and a frame of 0.02 the sum drops below zero; it is put back to 0
    // because jumpNext takes taps only when no wait is left.
    if (nextTime <= 0.0f) {
        nextTime = 0.0f;
        setShowAndHide(true);
    }
}

void eliminate_noviceMenu::RefreshHole() {
    if (!_canrefresh) return;
    _canrefresh = false;
    // Both corners stay zero when there is no target or no own rect, which BuildMesh reads as "no
    // hole".
    engine::Vec3 min{}, max{};
    const engine::ui::RectTransform* own = _cachetrans.TryGet();
    if (const engine::ui::RectTransform* hole = _target.TryGet(); hole && own) {
        const engine::ui::Rect bounds = own->RectIn(*hole);
        min = {bounds.XMin(), bounds.YMin(), 0};
        max = {bounds.XMax(), bounds.YMax(), 0};
    }
    // An unchanged hole costs no mesh rebuild, although it is measured every frame.
    if (min == _targetmin && max == _targetmax) return;
    _targetmin = min;
    _targetmax = max;
    SetVerticesDirty();
}

void eliminate_noviceMenu::BuildMesh(engine::ui::Mesh& mesh) {
    // Only two zero corners mean a plain full sheet; equal corners elsewhere still go through
    // AddFrame, with an empty hole.
    if (_targetmin == engine::Vec3{} && _targetmax == engine::Vec3{}) {
        Graphic::BuildMesh(mesh);
        return;
    }
    const engine::ui::Rect r = GetRectTransform().GetRect();
    mesh.AddFrame(r.XMin(), r.YMax(), r.XMax(), r.YMin(), {_targetmin.x, _targetmin.y}, {_targetmax.x, _targetmax.y},
                  GetColor());
}

bool eliminate_noviceMenu::IsRaycastLocationValid(engine::Vec2 screenPoint) const {
    const engine::ui::RectTransform* hole = _target.TryGet();
    // Without a target the overlay takes every touch.
    return !hole || !hole->ContainsScreenPoint(screenPoint);
}
