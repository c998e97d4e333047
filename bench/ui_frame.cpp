// Frame cost of a full-screen UI of 500 nodes: the layout pass, the event
// system (a raycast per pointer event) and the widgets' own updates.
// Goal: under 0.3 ms per frame. Also 2,000 idle UI nodes (rects with images
// and texts, the kind every frame's layout and event passes walk), a quarter
// of them in hidden panels as a screen keeps its closed popups.

#include "platform/core/Input.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiComponents.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using engine::Node;
using engine::ui::RectTransform;

Node& Rect(Node& parent, const std::string& name, engine::Vec2 size, engine::Vec2 at = {}) {
    Node& node = parent.AddChild(name);
    auto& rect = RectTransform::Ensure(node);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(at);
    return node;
}

// A mailbox-like screen: a top bar, a scroll view of 48 cards (each a button
// with an icon, two texts, a badge and a gift row) and a bottom bar: 500 nodes.
int BuildScreen(engine::World& world) {
    engine::ui::RegisterComponents();
    Node& canvas = world.CreateRoot("Canvas");
    canvas.AddComponent<engine::ui::Canvas>();
    canvas.AddComponent<engine::ui::CanvasScaler>();
    int nodes = 1;
    Node& top = Rect(canvas, "top", {750, 120}, {0, 600});
    top.AddComponent<engine::ui::Image>();
    ++nodes;
    Node& view = Rect(canvas, "Scroll View", {700, 1000});
    view.AddComponent<engine::ui::Image>();
    Node& viewport = Rect(view, "Viewport", {700, 1000});
    viewport.AddComponent<engine::ui::Image>();
    viewport.AddComponent<engine::ui::RectMask>();
    Node& content = viewport.AddChild("Content");
    auto& contentRect = RectTransform::Ensure(content);
    contentRect.SetAnchors({0, 1}, {1, 1});
    contentRect.SetPivot({0.5f, 1});
    contentRect.SetSizeDelta({0, 100});
    contentRect.SetAnchoredPosition({0, 0});
    auto& layout = content.AddComponent<engine::ui::VerticalLayoutGroup>();
    layout.SetSpacing(8);
    content.AddComponent<engine::ui::ContentSizeFitter>().SetFit(engine::ui::ContentSizeFitter::Fit::Unconstrained,
                                                                 engine::ui::ContentSizeFitter::Fit::PreferredSize);
    view.AddComponent<engine::ui::ScrollRect>().SetHorizontal(false);
    nodes += 3;
    for (int i = 0; i < 48; ++i) {
        Node& card = Rect(content, "letter" + std::to_string(i), {680, 120});
        card.AddComponent<engine::ui::Image>();
        card.AddComponent<engine::ui::Button>();
        Node& icon = Rect(card, "status", {80, 80}, {-280, 0});
        icon.AddComponent<engine::ui::Image>().SetRaycastTarget(false);
        Node& title = Rect(card, "titleText", {400, 40}, {0, 25});
        title.AddComponent<engine::ui::Text>().SetText("系统邮件 " + std::to_string(i));
        Node& date = Rect(card, "dateText", {400, 30}, {0, -25});
        date.AddComponent<engine::ui::Text>().SetText("2024年5月" + std::to_string(i % 28 + 1) + "日");
        Node& badge = Rect(card, "reddot", {24, 24}, {320, 40});
        badge.AddComponent<engine::ui::Image>().SetRaycastTarget(false);
        Node& gifts = Rect(card, "gifts", {200, 40}, {200, -30});
        gifts.AddComponent<engine::ui::HorizontalLayoutGroup>().SetSpacing(4);
        for (int g = 0; g < 3; ++g) Rect(gifts, "gift" + std::to_string(g), {36, 36}).AddComponent<engine::ui::Image>();
        nodes += 10;
    }
    Node& bottom = Rect(canvas, "bottom", {750, 100}, {0, -617});
    bottom.AddComponent<engine::ui::Image>();
    ++nodes;
    for (int b = 0; nodes < 500; ++b, ++nodes) {
        Rect(bottom, "tab" + std::to_string(b), {60, 60}, {-300.0f + 60.0f * static_cast<float>(b), 0})
            .AddComponent<engine::ui::Image>();
    }
    return nodes;
}

void BM_UiFrameIdle(benchmark::State& state) {
    engine::World world;
    const int nodes = BuildScreen(world);
    world.AdvanceFrames(10);
    for (auto _ : state) world.Frame(1.0f / 60.0f);
    state.counters["nodes"] = nodes;
}
BENCHMARK(BM_UiFrameIdle)->Unit(benchmark::kMicrosecond);

// 2,000 UI nodes, nothing moving: 40 panels of 50 rows (an image row with a
// label); every fourth panel is hidden.
void BM_UiFrame2000IdleNodes(benchmark::State& state) {
    engine::World world;
    engine::ui::RegisterComponents();
    Node& canvas = world.CreateRoot("Canvas");
    canvas.AddComponent<engine::ui::Canvas>();
    canvas.AddComponent<engine::ui::CanvasScaler>();
    int nodes = 0;
    for (int p = 0; p < 40; ++p) {
        Node& panel = Rect(canvas, "panel" + std::to_string(p), {700, 1200});
        panel.AddComponent<engine::ui::Image>();
        ++nodes;
        for (int r = 0; nodes < (p + 1) * 50; ++r, ++nodes) {
            Node& row = Rect(panel, "row" + std::to_string(r), {680, 24}, {0, 580.0f - 24.0f * static_cast<float>(r)});
            if (r % 2 == 0) {
                row.AddComponent<engine::ui::Image>().SetRaycastTarget(false);
            } else {
                row.AddComponent<engine::ui::Text>().SetText("第" + std::to_string(r) + "行");
            }
        }
        if (p % 4 == 3) panel.SetActive(false);
    }
    world.AdvanceFrames(10);
    for (auto _ : state) world.Frame(1.0f / 60.0f);
    state.counters["nodes"] = nodes;
}
BENCHMARK(BM_UiFrame2000IdleNodes)->Unit(benchmark::kMicrosecond);

// A finger dragging the list up and down: one pointer event (and raycast)
// per frame, drag handling, scrolling and layout.
void BM_UiFrameDragging(benchmark::State& state) {
    engine::World world;
    const int nodes = BuildScreen(world);
    world.AdvanceFrames(10);
    engine::Input& input = world.GetInput();
    input.Pointer(engine::PointerAction::Down, {375, 667});
    world.Frame(1.0f / 60.0f);
    int frame = 0;
    for (auto _ : state) {
        const float y = 667.0f + 300.0f * static_cast<float>((frame % 120) < 60 ? frame % 60 : 60 - frame % 60) / 60.0f;
        input.Pointer(engine::PointerAction::Move, {375, y});
        world.Frame(1.0f / 60.0f);
        ++frame;
    }
    state.counters["nodes"] = nodes;
}
BENCHMARK(BM_UiFrameDragging)->Unit(benchmark::kMicrosecond);

// Taps on the cards: two pointer events and a click per frame.
void BM_UiFrameTapping(benchmark::State& state) {
    engine::World world;
    const int nodes = BuildScreen(world);
    world.AdvanceFrames(10);
    engine::Input& input = world.GetInput();
    for (auto _ : state) {
        input.Pointer(engine::PointerAction::Down, {375, 500});
        input.Pointer(engine::PointerAction::Up, {375, 500});
        world.Frame(1.0f / 60.0f);
    }
    state.counters["nodes"] = nodes;
}
BENCHMARK(BM_UiFrameTapping)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
