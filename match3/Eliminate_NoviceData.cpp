/*
 * Scripts the tutorial of a few fixed levels and lays each step out on the overlay. A level's
 * steps go into a queue in playing order; setLevelState takes the front one into curNovice and
 * applies it to the hole, tip, picture and finger. jumpNext goes the same way, but only from an
 * explanation step. Showing a step uses it up, so initNoviceRect has to fill the queue again
 * before a level can be replayed.
 */
#include "match3/Eliminate_NoviceData.h"

#include "foundation/AnimationMgr.h"
#include "match3/Eliminate_DataMgr.h"
#include "match3/Eliminate_GameData.h"
#include "platform/anim/Animator.h"
#include "platform/core/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

using Step = Eliminate_NoviceData::NoveiceData;

// Where the picture sits in a tip text.
const std::string G(8, ' ');

// Readable values for isNext: jumpNext moves on from a kTap step, while a kMove step stays until
// setLevelState is called directly.
constexpr bool kTap = true;
constexpr bool kMove = false;

// Takes only the picture's x, since its y is 0 in every step; steps of type 0 pass 0 here because
// their picture is hidden.
Step Make(engine::ui::Rect hole, std::string text, bool isNext, int type, float pictureX, int direction,
          engine::Vec2 fingerPos) {
    return {hole, std::move(text), isNext, type, {pictureX, 0}, direction, fingerPos};
}

// Rotation and scale go on the finger node itself, while the state is played by the animator on
// its child.
struct FingerPose {
    float rotation;
    float scaleX;
    const char* state;
};

// Directions 1 to 5: swipe up, down, left, right (the slide runs along the
// finger's own x), and a tap.
constexpr FingerPose kFingerPoses[] = {
    {90, 1, Eliminate_NoviceData::kSlideState}, {-90, 1, Eliminate_NoviceData::kSlideState},
    {0, -1, Eliminate_NoviceData::kSlideState}, {0, 1, Eliminate_NoviceData::kSlideState},
    {0, 1, Eliminate_NoviceData::kTapState},
};

}  // namespace

// Clears first, so a level without steps leaves an empty queue and the next setLevelState closes
// the overlay. curNovice is not touched until then.
void Eliminate_NoviceData::initNoviceRect() {
    noviceList.clear();
    switch (Eliminate_GameData::CurLevel) {
    case 1: setOneLevel(); break;
    case 2: setTwoLevel(); break;
    case 3: setThreeLevel(); break;
    case 4: setFourLevel(); break;
    case 6: setSixLevel(); break;
    case 11: setElevenLevel(); break;
    case 16: setSixteenLevel(); break;
    case 81: setEightyOneLevel(); break;
    default: break;
    }
}

// The hole is given by its centre: (-40, -100) with size 80 by 160 covers x -80 to 0 and y -180 to
// -20. The finger at x -105 therefore slides down just left of it.
void Eliminate_NoviceData::setOneLevel() {
    noviceList = {Make({-40, -100, 80, 160}, "将三个" + G + "相连", kMove, 2001, 18, 2, {-105, -100})};
}

// The third step shows the tap gesture but is still kMove, so a tap on the dark area does not pass
// it.
void Eliminate_NoviceData::setTwoLevel() {
    noviceList = {
        Make({-160, -220, 160, 80}, "试着让四个" + G + "连成一线", kMove, 2001, 18, 3, {-160, -295}),
        Make({-40, -260, 80, 160}, "让我们再试一次", kMove, 0, 0, 1, {35, -265}),
        Make({-200, -300, 80, 80}, "试着双击" + G, kMove, 2007, 83, 5, {-215, -360}),
        Make({-40, -260, 80, 160}, "让我们改变一下" + G + "的位置", kMove, 2006, 78, 2, {-110, -265}),
    };
}

void Eliminate_NoviceData::setThreeLevel() {
    noviceList = {
        Make({-160, -380, 160, 80}, "让我们将它们合成", kMove, 0, 0, 4, {-160, -445}),
        Make({200, -100, 80, 160}, "试着将" + G + "向下移动", kMove, 2001, -18, 2, {130, -100}),
        Make({160, -300, 160, 80}, "再合成试试", kMove, 0, 0, 4, {160, -365}),
    };
}

void Eliminate_NoviceData::setFourLevel() {
    noviceList = {
        Make({240, -60, 160, 80}, "让我们将五个" + G + "连成一线", kMove, 2002, 35, 4, {245, -130}),
        Make({240, -220, 160, 80}, "试试交换" + G + "的位置吧", kMove, 2009, 3, 4, {240, -285}),
        Make({-40, -180, 80, 160}, "试着合成两个" + G + "吧", kMove, 2009, 95, 2, {-105, -180}),
    };
}

// The opening explanation has direction 0, which hides the finger and makes its empty position
// irrelevant. Its type 1002 is not above 2000, so the picture comes from the terrain sprites.
void Eliminate_NoviceData::setSixLevel() {
    noviceList = {
        Make({0, -20, 160, 160}, G + "中的糖果无法消除 但是能移动", kTap, 1002, -253, 0, {}),
        Make({40, -180, 80, 160}, "让我们将" + G + "向下移动", kMove, 2001, 0, 2, {-20, -180}),
        Make({40, -180, 80, 160}, "让我们引爆" + G + "试试", kMove, 2006, 59, 1, {105, -180}),
    };
}

void Eliminate_NoviceData::setElevenLevel() {
    noviceList = {
        Make({0, -137, 160, 240}, G + "中的糖果无法移动和消除", kTap, 1001, -221, 0, {}),
        Make({-160, -140, 160, 80}, "消除3次就能击碎" + G, kMove, 1001, 148, 4, {-160, -210}),
    };
}

// Four steps share this text, which is why their picture offset of -58 is the same; a longer or
// shorter wording would need a new offset.
void Eliminate_NoviceData::setSixteenLevel() {
    const std::string fall = "尝试让" + G + "落到最下方吧";
    noviceList = {
        Make({-120, 180, 80, 80}, G + "要落到指定区域才能消除", kTap, 2010, -212, 0, {}),
        Make({-160, 20, 160, 80}, fall, kMove, 2010, -58, 4, {-160, -45}),
        Make({-160, -220, 160, 80}, fall, kMove, 2010, -58, 4, {-160, -280}),
        Make({-200, -340, 80, 160}, fall, kMove, 2010, -58, 2, {-260, -335}),
        Make({120, 60, 80, 160}, fall, kMove, 2010, -58, 2, {-260, -335}),
        Make({120, -340, 80, 160}, "试试直接交换" + G + "的位置", kMove, 2010, 58, 1, {185, -335}),
    };
}

void Eliminate_NoviceData::setEightyOneLevel() {
    noviceList = {
        Make({0, -220, 320, 80}, G + "中的糖果可以与其他糖果进行合成", kTap, 1007, -300, 0, {}),
        Make({-40, -180, 80, 160}, "将" + G + "向下移动", kMove, 2002, -58, 2, {-120, -170}),
        Make({-40, -220, 80, 80}, "点击引爆" + G + "吧", kMove, 2006, 62, 5, {-60, -270}),
    };
}

void Eliminate_NoviceData::setLevelState(engine::Node& node, engine::ui::Text& tipText, engine::ui::Image& blockImage,
                                         engine::Node& finger) {
    // With nothing left, curNovice keeps the last step. The step lists all end with a kMove step,
    // so jumpNext does not come back here and repeat the toast.
    if (noviceList.empty()) {
        if (engine::Node* overlay = node.Parent()) overlay->SetActive(false);
        AnimationMgr::ToastTip(nullptr, kEndToast);
        return;
    }
    // Copied before the pop, because removing the front element destroys the step that front()
    // refers to.
    curNovice = noviceList.front();
    noviceList.pop_front();

    const engine::ui::Rect& hole = curNovice.tipRect;
    node.SetLocalPosition({hole.x, hole.y, 0});
    engine::ui::RectTransform::Ensure(node).SetSize({hole.width, hole.height});
    tipText.SetText(curNovice.tipStr);

    engine::Node& picture = blockImage.GetNode();
    if (curNovice.type == 0) {
        picture.SetActive(false);
    } else {
        // Must be switched on again explicitly, as an earlier step of type 0 may have hidden the
        // picture.
        picture.SetActive(true);
        picture.SetLocalPosition({curNovice.pos.x, curNovice.pos.y, 0});
        blockImage.SetSprite(curNovice.type > 2000 ? Eliminate_DataMgr::GetTargetSprite(curNovice.type)
                                                   : Eliminate_DataMgr::GetTerrainSprite(curNovice.type));
    }

    finger.SetLocalPosition({curNovice.fingerPos.x, curNovice.fingerPos.y, 0});
    ApplyFingerDirection(finger, curNovice.fingerDirection);
}

// A default curNovice has isNext false, so this does nothing before the first step or after
// clearAll.
void Eliminate_NoviceData::jumpNext(engine::Node& node, engine::ui::Text& tipText, engine::ui::Image& blockImage,
                                    engine::Node& finger) {
    if (curNovice.isNext) setLevelState(node, tipText, blockImage, finger);
}

void Eliminate_NoviceData::clearAll() {
    noviceList.clear();
    curNovice = {};
}

// Direction n uses entry n - 1 of kFingerPoses: 1 turns the finger by 90 for a swipe up, 5 leaves
// it unturned and plays the tap.
void Eliminate_NoviceData::ApplyFingerDirection(engine::Node& finger, int direction) {
    if (direction == 0) {
        finger.SetActive(false);
        return;
    }
    finger.SetActive(true);
    // Guards the table index; an unknown direction leaves the finger visible in its previous pose.
    if (direction < 1 || direction > 5) return;
    const FingerPose& pose = kFingerPoses[direction - 1];
    finger.SetLocalRotation(pose.rotation);
    // An x scale of -1 mirrors the slide, so left and right share one animation state.
    finger.SetLocalScale({pose.scaleX, 1, 0});
    engine::Node* hand = finger.Find("finger");
    // The child and its animator are optional; without them the finger is still placed and turned,
    // but not animated.
    auto* animator = hand ? hand->GetComponent<engine::anim::Animator>() : nullptr;
    if (animator) animator->Play(pose.state);
}
