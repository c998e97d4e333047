/*
 * Builds a demo scene from JSON made in code and opens the shared popups in it. Register ties the
 * scene name to a function that instantiates SceneTree and puts a PopupDemo on its canvas. Start
 * then opens the alerts and toasts under their host bands, and ShowAward follows by timer, taking
 * the starting points of its icons from the slots in the same tree. The node names in SceneTree
 * therefore link the two halves of the code.
 */
#include "foundation/PopupDemo.h"

#include "foundation/AnimationMgr.h"
#include "foundation/Hall_DataMgr.h"
#include "foundation/common_award.h"
#include "foundation/ResMgr.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"

#include <nlohmann/json.hpp>

#include <array>

namespace {

using nlohmann::json;

// The default anchors are both the middle of the parent, so `pos` is an offset from there; the
// background passes corner anchors instead.
json Rect(std::array<float, 2> size, std::array<float, 2> pos, std::array<float, 2> anchorMin = {0.5f, 0.5f},
          std::array<float, 2> anchorMax = {0.5f, 0.5f}) {
    return {{"type", "RectTransform"}, {"anchorMin", anchorMin}, {"anchorMax", anchorMax},
            {"size", size},            {"anchoredPosition", pos}};
}

json Image(const std::string& sprite, bool sliced = false) {
    json image = {{"type", "Image"}, {"sprite", sprite}, {"raycastTarget", false}};
    if (sliced) {
        image["imageType"] = "sliced";
        image["borderScale"] = 0.8;
    }
    return image;
}

// One reward slot of a win screen: a frame with the item's icon.
json Slot(const std::string& name, const std::string& icon, float x) {
    // `name` is what ShowAward searches for, together with the child "Icon".
    return {{"name", name},
            {"components", {Rect({120, 120}, {x, -600}), Image("Common/SpriteAtlas/UIPacker#ui_panel_inner", true)}},
            {"children",
             {{{"name", "Icon"},
               {"components", {Rect({80, 80}, {0, 0}), Image("Sprite/SpriteAtlas/ItemPacker#" + icon)}}}}}};
}

// A band of the screen that hosts one popup, so that all of them fit on one
// screen without overlapping.
json Host(const std::string& name, float height, float y) {
    return {{"name", name}, {"components", {Rect({750, height}, {0, y})}}};
}

// The doubled braces matter: nlohmann::json turns a list made up of pairs that start with a string
// into an object. {{"type", "Canvas"}} is thus one object, and the list of two such objects stays
// an array. The alert bands are 460 high with centres 462 apart (262 and -200), which leaves 2
// units between them.
json SceneTree() {
    return {{"name", "Canvas"},
            {"components", {{{"type", "Canvas"}}, {{"type", "CanvasScaler"}}}},
            {"children",
             {{{"name", "Background"},
               {"components", {Rect({0, 0}, {0, 0}, {0, 0}, {1, 1}), Image("Common/Sprite/Background/bg_hall")}}},
              Host("UpperHost", 460, 262),
              Host("LowerHost", 460, -200),
              Host("ToastHost", 200, -440),
              Slot("slot_heart", "itemIcon_heart", -200),
              Slot("slot_coin", "itemIcon_coin", 0),
              Slot("slot_diamond", "itemIcon_diamond", 200)}}};
}

}  // namespace

void PopupDemo::Register(engine::World& world) {
    world.RegisterScene(kSceneName, [](engine::World& w) {
        engine::Node& canvas = w.Instantiate(SceneTree(), nullptr);
        // The component sits on the canvas itself, so GetNode() in Start and ShowAward is the
        // canvas.
        canvas.AddComponent<PopupDemo>();
    });
}

void PopupDemo::Start() {
    Hall_DataMgr::StartLoadRes();
    engine::Node& canvas = GetNode();
    AnimationMgr::OpenTip(canvas.Find("UpperHost"), true, false, "错误", "网络异常,请重新登入", nullptr, nullptr);
    AnimationMgr::OpenTip(canvas.Find("LowerHost"), false, false, "存档读取", "检查到中断的未完成游戏\n是否要进行读档",
                          nullptr, nullptr);
    for (const char* message : {"关卡未解锁", "领取成功", "图片已保存到相册"}) AnimationMgr::ToastTip(canvas.Find("ToastHost"), message);
    // The icons are half way along their flights at the picture time.
    Invoke(kPictureTime - 0.5f, [this] { ShowAward(); });
}

void PopupDemo::ShowAward() {
    engine::Node& canvas = GetNode();
    const ResMgr::Prefab prefab = ResMgr::GetPrefab(AnimationMgr::kAwardPath);
    // Without the template the scene simply goes on without the reward popup.
    if (!prefab) return;
    engine::Node& popup = GetWorld().Instantiate(*prefab, &canvas);
    popup.SetName("Award");
    auto& award = popup.AddComponent<common_award>();
    // Positions are read at the moment of the call. The names have to match the Slot entries in
    // SceneTree.
    const auto slot = [&](const char* name) { return canvas.Find(std::string(name) + "/Icon")->Position(); };
    // Totals as the server would send them, without a server: the picture
    // needs no login.
    award.Open(&canvas, slot("slot_heart"), slot("slot_coin"), slot("slot_diamond"), nullptr);
    // The second argument is in RewardList order: 3 hearts, 100 gold coins, 2 diamonds.
    award.ShowAward(Hall_Net::User_Gold_Data{12, 5, 600}, RewardList{3, 100, 2});
}
