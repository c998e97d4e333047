/*
 * Checks the queued toasts: messages wait in a list on a layer, come out one second apart, and are
 * shown by views that are reused once free. The tests call ToastTip, step the virtual clock and
 * then read the layer's children, its view list and its waiting messages. The layer is made by the
 * first call and found by name under the canvas, so the helpers work only after a ToastTip call.
 */
#include "foundation/AnimationMgr.h"
#include "foundation/common_toastMenu.h"
#include "platform/anim/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "tests/popups/PopupFixture.h"

#include <gmock/gmock.h>

#include <vector>

namespace popups_test {
namespace {

class ToastTipTest : public PopupFixture {
protected:
    common_toastMenu& Menu() {
        engine::Node* layer = canvas->Find("toastMenu");
        EXPECT_NE(layer, nullptr);
        return *layer->GetComponent<common_toastMenu>();
    }
    // Texts of the toast views on screen, back to front.
    std::vector<std::string> Shown() {
        std::vector<std::string> out;
        engine::Node& layer = *canvas->Find("toastMenu");
        // Children are listed from back to front, so the last text returned belongs to the toast
        // drawn on top. Pooled views that are idle are inactive and are skipped.
        for (engine::Node* view : layer.Children()) {
            if (view->ActiveSelf()) out.push_back(TextAt(*view, "Text"));
        }
        return out;
    }
};

TEST_F(ToastTipTest, ThreeCallsInOneFrameComeOutOneSecondApartInOrder) {
    for (const char* message : {"first", "second", "third"}) AnimationMgr::ToastTip(nullptr, message);
    ASSERT_NE(canvas->Find("toastMenu"), nullptr) << "the layer is made on the first call";
    EXPECT_TRUE(Shown().empty()) << "nothing shows before the layer's first step";

    Frames(1);
    EXPECT_THAT(Shown(), ::testing::ElementsAre("first"));
    // A new toast starts on the first frame after the second has run out.
    Frames(60);
    EXPECT_THAT(Shown(), ::testing::ElementsAre("first"));
    Frames(1);
    EXPECT_THAT(Shown(), ::testing::ElementsAre("first", "second")) << "the newer one in front";
    // The second toast came out on frame 62, so 61 more frames reach frame 123, where the third
    // starts. The first began on frame 1 and lasts 1.7 s, or 102 frames, so its view is free by
    // then and no third view is needed.
    Frames(61);
    EXPECT_THAT(Shown(), ::testing::ElementsAre("second", "third"));
    EXPECT_EQ(Menu().toastList.size(), 2u) << "the first view was free again for the third message";
    EXPECT_TRUE(Menu().tipStrList.empty());
}

TEST_F(ToastTipTest, AToastPopsStaysAndFadesOnTheVirtualClock) {
    AnimationMgr::ToastTip(nullptr, "hello");
    Frames(1);
    engine::Node& view = *Menu().toastList.at(0);
    auto& group = *view.GetComponent<engine::ui::CanvasGroup>();
    EXPECT_FLOAT_EQ(view.LocalPosition().y, -0.25f * 1334.0f) << "a quarter of the layer's height below its centre";
    EXPECT_FLOAT_EQ(view.LocalScale().x, 0.1f);

    struct Sample {
        float seconds;
        float scale;
        float alpha;
        bool active;
    };
    // The fade runs from 1.0 to 0.1 between 1.4 s and 1.7 s, not down to 0. Half way, at 1.55 s,
    // the alpha is 1.0 - 0.9 / 2 = 0.55.
    const std::vector<Sample> samples = {
        {0.4f, 1.0f, 1.0f, true},     // popped
        {1.4f, 1.0f, 1.0f, true},     // end of the stay
        {1.55f, 1.0f, 0.55f, true},   // half way through the linear fade
        {1.7f, 1.0f, 0.1f, false},    // back in the pool
    };
    float elapsed = 0.0f;
    for (const Sample& s : samples) {
        // Sample times count from the start of the toast, so the clock moves by the difference:
        // from 0.4 to 1.4 it runs 1.0 s.
        Seconds(s.seconds - elapsed);
        elapsed = s.seconds;
        SCOPED_TRACE(s.seconds);
        EXPECT_NEAR(view.LocalScale().x, s.scale, 1e-4f);
        EXPECT_NEAR(group.Alpha(), s.alpha, 1e-4f);
        EXPECT_EQ(view.ActiveSelf(), s.active);
    }
}

TEST_F(ToastTipTest, ThePoolGrowsOnlyWhileToastsOverlap) {
    struct Case {
        const char* name;
        float gapSeconds;  // between the two calls
        size_t views;
    };
    // A toast lives 1.7 s. A gap of 1.0 s still overlaps it and needs a second view, while after
    // 2.0 s the first view is back in the pool and is used again.
    const std::vector<Case> cases = {
        {"same frame: the second starts while the first shows", 0.0f, 2},
        {"one second later, the first still fading", 1.0f, 2},
        {"after the first has gone", 2.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The layer is found by name, so renaming the old one makes the next call build a new
        // layer with an empty pool. Otherwise the last case would inherit two views.
        if (engine::Node* old = canvas->Find("toastMenu")) old->SetName("retired");  // a fresh layer per case
        AnimationMgr::ToastTip(nullptr, "a");
        Seconds(c.gapSeconds);
        AnimationMgr::ToastTip(nullptr, "b");
        // Long enough for both messages even when they are queued together: 1 s of waiting plus
        // 1.7 s on screen is 2.7 s.
        Seconds(3.0f);
        EXPECT_EQ(Menu().toastList.size(), c.views);
    }
}

TEST_F(ToastTipTest, EachViewRunsUnderTheIdToastAndItsIndex) {
    AnimationMgr::ToastTip(nullptr, "a");
    AnimationMgr::ToastTip(nullptr, "b");
    // Frame 62 is the first on which both run: the second toast has just started and the first is
    // about one second into its 1.7 s. A frame earlier there would be one view.
    Frames(62);
    ASSERT_EQ(Menu().toastList.size(), 2u);
    EXPECT_EQ(engine::anim::KillTweens("Toast1"), 1) << "the copy's sequence";
    EXPECT_EQ(engine::anim::KillTweens("Toast0"), 1) << "the template view's sequence";
    EXPECT_EQ(engine::anim::KillTweens("Toast2"), 0);
}

}  // namespace
}  // namespace popups_test
