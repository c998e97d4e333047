/*
 * Walks the player through a queue of tutorial steps, drawing a dim layer with one hole in it.
 * initNovice loads the queue and shows the first step. setResetTime shuts the hole and starts a
 * short countdown; when Update sees it run out, the next step is taken from the queue. Update also
 * compares the hole's rectangle with the last one drawn and asks for a new mesh on a change. The
 * same rectangle decides which taps pass through to what lies below.
 */
#include "hall/hall_novice.h"

#include "foundation/AnimationMgr.h"
#include "foundation/DataCollect.h"
#include "foundation/LevelDataMgr.h"
#include "hall/HallUi.h"
#include "platform/anim/Animator.h"
#include "platform/core/Node.h"
#include "platform/ui/Mesh.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TemplateWiring.h"
#include "platform/ui/Text.h"

namespace {

constexpr float kTipGap = 30.0f;  // between the hole's top and the tip bubble

engine::Color Dim(int alpha) { return engine::Color::FromBytes(0, 0, 0, alpha); }

}  // namespace

void hall_novice::Awake() {
    Graphic::Awake();
    _cachetrans = &GetRectTransform();
}

void hall_novice::initNovice() {
    engine::Node& self = GetNode();
    engine::Node& hole = engine::ui::NeedChild(self, "mask");
    _target = &engine::ui::RectTransform::Ensure(hole);
    tipText = &engine::ui::NeedComponent<engine::ui::Text>(self, "tipFrame/tipText");
    finger = &engine::ui::NeedChild(self, "fingerParent");

    const auto* canvas = engine::ui::RectTransform::Of(HallUi::HallCanvas());
    // Step positions are built for the canvas height; 1334 stands in if the canvas has no rect
    // transform.
    NoviceData.setOneLevel(canvas ? canvas->Size().y : 1334.0f);
    setLevelState(hole, *tipText, *finger);

    engine::ui::OnClick(engine::ui::NeedChild(self, "skipBtn"), *this, [this] { Skip(); });
    // The overlay catches taps outside the hole. jumpNext ignores them unless the current step is
    // marked isNext.
    engine::ui::OnClick(self, *this, [this] { jumpNext(); });
}

// Consumes one step per call. Calling it with an empty queue is how the tutorial ends: the hole's
// parent, the overlay itself, is switched off.
void hall_novice::setLevelState(engine::Node& node, engine::ui::Text& text, engine::Node& fingerNode) {
    if (NoviceData.noviceList.empty()) {
        if (engine::Node* overlay = node.Parent()) overlay->SetActive(false);
        AnimationMgr::ToastTip(nullptr, "教程结束");
        return;
    }
    // Copied before the pop, because pop_front destroys the element that front() refers to.
    NoviceData.curNovice = NoviceData.noviceList.front();
    NoviceData.noviceList.pop_front();
    const engine::ui::Rect& hole = NoviceData.curNovice.tipRect;
    node.SetLocalPosition({hole.x, hole.y, 0});
    engine::ui::RectTransform::Ensure(node).SetSize({hole.width, hole.height});
    text.SetText(NoviceData.curNovice.tipStr);
    PlaceTip(hole);

    fingerNode.SetLocalPosition({NoviceData.curNovice.fingerPos.x, NoviceData.curNovice.fingerPos.y, 0});
    fingerNode.SetLocalScale({1, 1, 1});
    if (engine::Node* hand = fingerNode.Find("finger")) {
        if (auto* animator = hand->GetComponent<engine::anim::Animator>()) animator->Play("ZoomFinger");
    }
    _canrefresh = true;
}

// The tip bubble sits just above the hole, so it never covers the target.
void hall_novice::PlaceTip(const engine::ui::Rect& hole) {
    engine::ui::Text* text = tipText.TryGet();
    engine::Node* frame = text ? text->GetNode().Parent() : nullptr;
    if (!frame) return;
    const auto* rect = engine::ui::RectTransform::Of(*frame);
    const float height = rect ? rect->Size().y : 0.0f;
    // Positions are taken as centres, hence the two halves. A hole at y 100 with height 80 and a
    // bubble 60 high gives 100 + 40 + 30 + 30 = 200, so the bubble's lower edge at 170 is 30 above
    // the hole's top at 140.
    frame->SetLocalPosition({0, hole.y + hole.height / 2 + kTipGap + height / 2, 0});
    frame->SetActive(true);
}

// Only starts the pause. The next step appears from Update after kHiddenTime, usually on the
// following frame.
void hall_novice::setResetTime() {
    nextTime = kHiddenTime;
    setShowAndHide(false);
}

// Showing advances the queue, so calling this with true twice skips a step. Hiding leaves the
// queue alone and only hides the bubble, fades the layer and shrinks the hole to nothing.
void hall_novice::setShowAndHide(bool isShow) {
    if (isShow) {
        SetColor(Dim(kShownAlpha));
        ShowNextStep();
        return;
    }
    SetColor(Dim(kHiddenAlpha));
    if (engine::ui::Text* text = tipText.TryGet()) {
        if (engine::Node* frame = text->GetNode().Parent()) frame->SetActive(false);
    }
    if (engine::ui::RectTransform* hole = _target.TryGet()) hole->SetSize({0, 0});
    _canrefresh = true;
}

void hall_novice::ShowNextStep() {
    engine::ui::RectTransform* hole = _target.TryGet();
    engine::ui::Text* text = tipText.TryGet();
    engine::Node* hand = finger.TryGet();
    if (hole && text && hand) setLevelState(hole->GetNode(), *text, *hand);
}

void hall_novice::jumpNext() {
    if (!NoviceData.curNovice.isNext) return;
    setResetTime();
}

void hall_novice::clearAll() {
    NoviceData.noviceList.clear();
    NoviceData.curNovice = {};
    // Stops a pending countdown, which would otherwise find the empty queue and announce the end
    // of the tutorial.
    nextTime = 0.0f;
}

void hall_novice::Skip() {
    clearAll();
    GetNode().SetActive(false);
    // Before any level was chosen there are no level numbers to report.
    if (!LevelDataMgr::IsHaveLevel(LevelDataMgr::GetCurLevel())) return;
    const LevelDataMgr::LevelData& level = LevelDataMgr::GetLevelData();
    Quon::Kesh::DataCollect::Game::tutorialskip(level.SmallLevel, level.BigLevel);
}

void hall_novice::Update(float dt) {
    // Set on each frame so that a hole moved from elsewhere is noticed too; RefreshHole keeps this
    // cheap by redrawing only on a change.
    _canrefresh = true;
    RefreshHole();
    if (nextTime <= 0.0f) return;
    nextTime -= dt;
    if (nextTime <= 0.0f) {
        // Zeroed before the step is shown, so one countdown fires once. A frame of 0.016 s uses up
        // the 0.01 s at once.
        nextTime = 0.0f;
        setShowAndHide(true);
    }
}

void hall_novice::RefreshHole() {
    if (!_canrefresh) return;
    _canrefresh = false;
    const engine::ui::RectTransform* hole = _target.TryGet();
    const engine::ui::RectTransform* own = _cachetrans.TryGet();
    if (!hole || !own) {
        // Two zero corners mean "no hole", and BuildMesh then draws the plain full layer.
        _targetmin = {};
        _targetmax = {};
        SetVerticesDirty();
        return;
    }
    // The hole's bounds are expressed in the overlay's own space, the space the mesh is built in.
    const engine::ui::Rect bounds = own->RectIn(*hole);
    const engine::Vec3 min{bounds.XMin(), bounds.YMin(), 0};
    const engine::Vec3 max{bounds.XMax(), bounds.YMax(), 0};
    if (min == _targetmin && max == _targetmax) return;
    _targetmin = min;
    _targetmax = max;
    SetVerticesDirty();
}

void hall_novice::BuildMesh(engine::ui::Mesh& mesh) {
    const engine::Vec3 zero{};
    if (_targetmin == zero && _targetmax == zero) {
        Graphic::BuildMesh(mesh);
        return;
    }
    const engine::ui::RectTransform& rect = GetRectTransform();
    const engine::Vec2 size = rect.Size();
    const engine::Vec2 pivot = rect.Pivot();
    // Edges are measured from the pivot, the local origin. A width of 750 with pivot 0.5 runs from
    // -375 to 375; with pivot 0 it runs from 0 to 750.
    const float left = -pivot.x * size.x, right = (1 - pivot.x) * size.x;
    const float bottom = -pivot.y * size.y, top = (1 - pivot.y) * size.y;
    mesh.AddFrame(left, top, right, bottom, {_targetmin.x, _targetmin.y}, {_targetmax.x, _targetmax.y}, GetColor());
}

// False inside the hole lets the tap reach what lies beneath. With no hole set, the overlay takes
// taps over its whole area.
bool hall_novice::IsRaycastLocationValid(engine::Vec2 screenPoint) const {
    const engine::ui::RectTransform* hole = _target.TryGet();
    return !hole || !hole->ContainsScreenPoint(screenPoint);
}
