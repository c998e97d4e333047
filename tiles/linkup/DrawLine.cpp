#include "tiles/linkup/DrawLine.h"

#include "platform/anim/LineRenderer.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TemplateWiring.h"
#include "platform/ui/Text.h"
#include "tiles/linkup/Fruit.h"
#include "tiles/linkup/MapManager.h"

#include <fmt/format.h>

namespace {

constexpr const char* kLineMaterial = "SpeedLinkup/SpriteAtlas/FruitPacker#fruit_link_line";

}  // namespace

void DrawLine::Awake() {
    engine::Node& self = GetNode();
    scoreText = &engine::ui::NeedComponent<engine::ui::Text>(self, "top/scoreText");
    ComboTimesObj = &engine::ui::NeedChild(self, "top/ComboTimesObj");
    ComboText = &engine::ui::NeedComponent<engine::ui::Text>(self, "top/ComboTimesObj/ComboText");
    slider = &engine::ui::NeedComponent<engine::ui::Slider>(self, "top/ComboTimesObj/slider");
    particle1_ = &engine::ui::NeedComponent<engine::anim::ParticleSystem>(self, "Effects/particle1");
    particle2_ = &engine::ui::NeedComponent<engine::anim::ParticleSystem>(self, "Effects/particle2");
    pImg1_ = &engine::ui::NeedChild(self, "Effects/pImg1");
    pImg2_ = &engine::ui::NeedChild(self, "Effects/pImg2");
    pImg1_->SetActive(false);
    pImg2_->SetActive(false);
    ComboTimesObj->SetActive(false);
}

void DrawLine::ResetBoard() {
    ShowScore(0);
    ComboTimesObj->SetActive(false);
    score = 0;
    times = 0;
}

void DrawLine::ShowScore(int value) { scoreText->SetText(std::to_string(value)); }

void DrawLine::SetLineWidthAndvertex(int vertex, float start, float end, engine::anim::LineRenderer& line) {
    line.SetPositionCount(vertex);
    line.SetWidth(start, end);
    line.SetMaterial(kLineMaterial);
    line.SetAlignment(engine::anim::LineAlignment::Local);
    line.SetTextureMode(engine::anim::LineTextureMode::Tile);
    // World space, because DrawLinkLine passes world positions of tiles and corners.
    line.SetUseWorldSpace(true);
}

void DrawLine::CreatLine() {
    // The lines are built on the first call only and kept for later boards; the Maps node is
    // looked up on each call.
    if (!lines_[0].TryGet()) {
        engine::Node& root = engine::ui::NeedChild(GetNode(), "LineRoot");
        for (int i = 0; i < 3; ++i) {
            engine::Node& node = root.AddChild(fmt::format("line{}", i + 1));
            auto& line = node.AddComponent<engine::anim::LineRenderer>();
            // The look: 14 px wide in reference pixels, over the tiles.
            SetLineWidthAndvertex(2, 14.0f, 14.0f, line);
            line.SetSortingOrder(1);
            lines_[i] = &line;
        }
        CollapseLines();
    }
    Maps = &engine::ui::NeedChild(GetNode(), "Maps");
}

engine::anim::LineRenderer* DrawLine::Line(int index) const { return lines_[index].TryGet(); }

// Puts both ends of each line on one point, so it has no length. A link that needs fewer than
// three legs relies on this, as it leaves the other lines untouched.
void DrawLine::CollapseLines() {
    for (auto& line : lines_) {
        if (auto* l = line.TryGet()) {
            l->SetPosition(0, {0, 0, 0});
            l->SetPosition(1, {0, 0, 0});
        }
    }
}

std::optional<engine::Color> DrawLine::BurstColour(int kind) {
    switch (kind) {
        case 1: case 2: case 9: return engine::Color{0.6666667f, 0.9411765f, 0.07058824f, 1};
        case 3: case 5: return engine::Color{0.65882355f, 0.09019608f, 0.8392157f, 1};
        case 4: return engine::Color{1, 0, 0, 1};
        case 6: case 7: case 8: return engine::Color{1, 0.92156863f, 0.015686275f, 1};
        case 10: return engine::Color{0, 0, 1, 1};
        default: return std::nullopt;
    }
}

void DrawLine::DrawLinkLine(Scripts::Base::Fruit* g1, Scripts::Base::Fruit* g2, int linkType, engine::Vec3 z1,
                            engine::Vec3 z2) {
    engine::Node& maps = *Maps;
    // The corners come in map-root coordinates, while the tile positions below are world ones, so
    // the corners are converted first.
    const engine::Vec2 w1 = maps.TransformPoint({z1.x, z1.y});
    const engine::Vec2 w2 = maps.TransformPoint({z2.x, z2.y});
    engine::Vec3 W1{w1.x, w1.y, z1.z}, W2{w2.x, w2.y, z2.z};
    if (g1 && g2) {
        for (Scripts::Base::Fruit* g : {g1, g2}) {
            engine::Node& n = g->GetNode();
            const engine::Vec3 p = n.LocalPosition();
            // Shifts a tile by 8 per layer: on layer 2 it moves by +16 in x and -16 in y, on layer
            // 0 it stays. P1 and P2 are read afterwards, so the bursts and line ends follow the
            // shifted tiles.
            n.SetLocalPosition({p.x + 8.0f * g->H, p.y - 8.0f * g->H, p.z});
        }
        if (auto colour = BurstColour(g1->Value)) burst_ = *colour;
    }
    particle1_->SetStartColor(burst_);
    particle2_->SetStartColor(burst_);
    const engine::Vec3 P1 = g1 ? g1->GetNode().Position() : engine::Vec3{};
    const engine::Vec3 P2 = g2 ? g2->GetNode().Position() : engine::Vec3{};
    particle1_->GetNode().SetPosition(P1);
    pImg1_->SetPosition(P1);
    particle2_->GetNode().SetPosition(P2);
    pImg2_->SetPosition(P2);
    pImg1_->SetActive(true);
    pImg2_->SetActive(true);
    particle1_->GetNode().SetActive(true);
    particle2_->GetNode().SetActive(true);

    const float D = MapManager::Angle;
    // Bent links lie at depth D; a straight link uses each tile's own z less 0.01 instead.
    auto leg = [&](int i, engine::Vec3 from, engine::Vec3 to) {
        lines_[i]->SetPosition(0, from);
        lines_[i]->SetPosition(1, to);
        lines_[i]->SetSortingOrder(1);
    };
    if (linkType == 2) {
        // Both end legs horizontal: the middle leg is drawn 3 nearer to x = 0.
        if (W1.x < 0 && P1.x != W2.x && P2.x != W1.x) {
            W1.x += 3;
            W2.x += 3;
        }
        if (W1.x > 0 && P1.x != W2.x && P2.x != W1.x) {
            W1.x -= 3;
            W2.x -= 3;
        }
        // W2 is the corner next to the first tile, so the path runs P1, W2, W1, P2. Swapping the
        // corners would cross the legs.
        leg(0, {P1.x, P1.y, D}, {W2.x, W2.y, D});
        leg(1, {W2.x, W2.y, D}, {W1.x, W1.y, D});
        leg(2, {W1.x, W1.y, D}, {P2.x, P2.y, D});
    } else if (linkType == 1) {
        leg(0, {P1.x, P1.y, D}, {W1.x, W1.y, D});
        leg(1, {W1.x, W1.y, D}, {P2.x, P2.y, D});
    } else {
        leg(0, {P1.x, P1.y, P1.z - 0.01f}, {P2.x, P2.y, P2.z - 0.01f});
    }
    // Must come before the routine's AddScore, which multiplies by the count raised here.
    ShowComboTimes();
    StartRoutine(DestoryLine());
}

engine::Routine DrawLine::DestoryLine() {
    particle1_->Play();
    particle2_->Play();
    co_await engine::Seconds{0.2f};
    // The shortest combo window, 0.5 seconds, is longer than the wait above, so this link's count
    // normally still stands. If ResetBoard ran during the wait, times is 0 and nothing is added.
    AddScore();
    CollapseLines();
    pImg1_->SetActive(false);
    pImg2_->SetActive(false);
}

void DrawLine::ShowComboTimes() {
    times += 1;
    // Each second link of a combo shortens the window by 0.1: 1.9 seconds at the 2nd link, 1.8 at
    // the 4th, down to 0.5 at the 30th, where the check stops it shrinking further.
    if (times % 2 == 0 && ComboTime_ > 0.5f) ComboTime_ = static_cast<float>(2.0 + (times / 2) * -0.1);
    second = ComboTime_;
    engine::Log::Info(fmt::format("ComboTime = {}", ComboTime_));
    slider->SetValue(1.0f);
    IsShow = true;
    ComboText->SetText("x" + std::to_string(times));
    ComboTimesObj->SetActive(true);
}

void DrawLine::AddScore() {
    // Three links in one combo give 20, 40 and 60 points.
    score += standard * times;
    ShowScore(score);
}

void DrawLine::Update(float dt) {
    if (!IsShow) return;
    if (second > 0.0f) {
        second -= dt;
        // The bar shows the share of the current window, so it starts full however short the
        // window has become.
        slider->SetValue(second / ComboTime_);
        return;
    }
    ComboTimesObj->SetActive(false);
    IsShow = false;
    // An expired window starts the next combo from a count of 0 and the full 2 seconds.
    times = 0;
    ComboTime_ = 2.0f;
}
