/*
 * Loads the popup demo scene, runs it to its picture time and checks that both alerts, a toast and
 * the award's flying icons are there at that moment. The scene has to be registered before it can
 * be loaded by name. A final pass over the log turns any error raised on the way into a failure.
 */
#include "foundation/PopupDemo.h"
#include "tests/popups/PopupFixture.h"

namespace popups_test {
namespace {

class PopupDemoTest : public PopupFixture {};

TEST_F(PopupDemoTest, EveryPopupIsInViewAtThePictureTime) {
    PopupDemo::Register(World());
    World().LoadScene(PopupDemo::kSceneName);
    Frames(1);
    Seconds(PopupDemo::kPictureTime);

    for (const char* alert : {"Canvas/UpperHost/Alert/BG", "Canvas/LowerHost/Alert/BG"}) {
        ASSERT_NE(hw.Find(alert), nullptr) << alert;
        EXPECT_FLOAT_EQ(hw.Find(alert)->LocalScale().x, 1.0f) << alert;
    }
    EXPECT_TRUE(hw.Find("Canvas/UpperHost/Alert/BG/Button_oneButton"));
    EXPECT_TRUE(hw.Find("Canvas/LowerHost/Alert/BG/Button_twoButton/Button_confirm"));
    ASSERT_NE(hw.Find("Canvas/ToastHost/toastMenu/toastTip"), nullptr) << "a toast is up";

    engine::Node& award = hw.Get("Canvas/Award");
    int flying = 0;
    for (engine::Node* child : award.Children()) {
        if (child->Name().starts_with("itemIcon_") && child->ActiveSelf()) ++flying;
    }
    // The floor is 3 hearts + 2 diamonds + at least 1 coin = 6; icons that are inactive at this
    // moment are not counted.
    EXPECT_GE(flying, 6) << "three hearts, two diamonds and the coins are in the air";
    for (const auto& entry : hw.Log().Entries()) {
        EXPECT_NE(entry.level, engine::LogLevel::Error) << entry.text;
    }
}

}  // namespace
}  // namespace popups_test
