/*
 * Runs the display around the board: score, stars, steps, target icons, praise and the win
 * sequence. initMenuData binds the widgets first; setScore and setTarget then bring in the level's
 * values, and a target icon landing in the display releases the pause. During play addScore and
 * lossTarget change their counters at once while the labels follow through tweens and flying
 * icons; an arriving icon raises the flag that judgeEnd reads. continuousElimination advances the
 * clocks for the cascade and for spent steps. Tween callbacks hold a reference to the board and do
 * nothing once it is gone.
 */
#include "match3/Eliminate_MenuMgr.h"

#include "foundation/AnimationMgr.h"
#include "foundation/Hall_DataMgr.h"
#include "foundation/LevelDataMgr.h"
#include "foundation/MusicMgr.h"
#include "match3/Eliminate_DataMgr.h"
#include "match3/Eliminate_EffectMgr.h"
#include "match3/Eliminate_GameData.h"
#include "match3/Eliminate_PropMgr.h"
#include "match3/Eliminate_Save.h"
#include "match3/eliminate_menu.h"
#include "match3/eliminate_noviceMenu.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Tween.h"
#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/services/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace {

using engine::anim::Ease;
using engine::anim::Sequence;
using engine::anim::Tween;

// The intro takes 0.8 s in, 0.5 s hold, 0.8 s out and 0.5 s fade, 2.6 s together; the icons take
// off after the hold, at 1.3 s.
constexpr float kIntroMove = 0.8f;
constexpr float kIntroHold = 0.5f;
constexpr float kIntroFade = 0.5f;
constexpr float kIntroAway = -1000.0f;
constexpr float kCountUp = 0.2f;
constexpr float kSettlementWait = 1.1f;
constexpr const char* kIntroId = "match3 target intro";

constexpr const char* kWarnSound = "Eliminate/Music/Voice/match3_game_remainingstepsmusic";
constexpr const char* kWarnVoice = "Eliminate/Music/Voice/match3_game_remainingstepsvoice";
constexpr const char* kSettlementSound = "Eliminate/Music/Voice/match3_game_settlement";
constexpr const char* kTargetSound = "Eliminate/Music/Voice/match3_game_Target";
constexpr const char* kPassVoice = "Eliminate/Music/Voice/match3_game_passvoice";

// A null start, a missing node or a missing component each end in null, so optional widgets can be
// looked up in one expression.
template <typename T>
T* ComponentAt(const engine::Node* from, std::string_view path) {
    engine::Node* node = from ? from->Find(path) : nullptr;
    return node ? node->GetComponent<T>() : nullptr;
}

void SetText(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
    if (engine::ui::Text* t = text.TryGet()) t->SetText(value);
}

void SetSprite(engine::Node& node, std::shared_ptr<const engine::Sprite> sprite) {
    if (auto* image = node.GetComponent<engine::ui::Image>()) image->SetSprite(std::move(sprite));
}

}  // namespace

void Eliminate_MenuMgr::initMenuData(eliminate_menu& menu) { MainData = &menu; }

engine::Node* Eliminate_MenuMgr::topCanvas() const {
    return MainData ? MainData->GetWorld().Find("TopCanvas") : nullptr;
}

// Binds the widgets and shows the opening values; num is the number of steps. A widget that is not
// found leaves its reference empty, and the code that uses it skips that part of the display.
void Eliminate_MenuMgr::initMenuData(eliminate_menu& menu, int num) {
    MainData = &menu;
    if (engine::Node* top = topCanvas()) {
        textNode = top->Find("textNode");
        wordAnim = ComponentAt<engine::anim::Animator>(top, "wordAnim");
        settlementAnimList.clear();
        for (const char* name : {"missionCompleted", "rewardTime"}) {
            auto* animator = ComponentAt<engine::anim::Animator>(top, name);
            // A missing animator is stored as well, so index 0 stays missionCompleted and index 1
            // rewardTime, as playerEndAnim expects.
            settlementAnimList.emplace_back(animator);
            if (animator) animator->GetNode().SetActive(false);
        }
    }
    const engine::Node& view = menu.GetNode();
    targetTransform = view.Find("topFrame/rightFrame/targetNode");
    stepsText = ComponentAt<engine::ui::Text>(&view, "topFrame/leftFrame/stepsText");
    scoreText = ComponentAt<engine::ui::Text>(&view, "topFrame/scoreText");
    scoreTipText = ComponentAt<engine::ui::Text>(&view, "topFrame/scoreTipText");
    starSlider = ComponentAt<engine::ui::Slider>(&view, "topFrame/starSlider");

    ejectTextList.clear();
    if (engine::Node* parent = textNode.TryGet()) {
        // One popup comes from the template and the others are clones of it, up to kPopupPool
        // together. They start inactive, which is how ejectText recognises a free one.
        if (engine::Node* first = engine::InstantiateTemplate(menu.GetWorld(), kScorePrefab, parent)) {
            first->SetActive(false);
            ejectTextList.emplace_back(first);
            for (int i = 1; i < kPopupPool; ++i) {
                engine::Node& copy = menu.GetWorld().Clone(*first, parent);
                copy.SetActive(false);
                ejectTextList.emplace_back(&copy);
            }
        }
    }

    numberOfSteps = num;
    showSteps(numberOfSteps);
    // showScore counts up from shownScore_, so it must start equal to the score, or the first
    // points would run up from an outdated number.
    shownScore_ = score;
    SetText(scoreText, std::to_string(score));
    if (auto* level = ComponentAt<engine::ui::Text>(&view, "topFrame/levelText")) {
        const bool known = LevelDataMgr::IsHaveLevel(LevelDataMgr::GetCurLevel());
        level->SetText((known ? LevelDataMgr::GetLevelData().LevelText : std::to_string(Eliminate_GameData::CurLevel)) +
                       "关");
    }
    createMenu();
}

// On a novice level this records the level in the preferences and prepares the guidance overlay.
// The record is written before the template is tried, so it stands even when no overlay appears.
void Eliminate_MenuMgr::createMenu() {
    const int level = Eliminate_GameData::CurLevel;
    if (!eliminate_noviceMenu::IsNoviceLevel(level)) return;
    engine::Prefs::SetInt(Hall_DataMgr::UserID + "Eliminate_Level" + std::to_string(level), 1);
    engine::Node* top = topCanvas();
    engine::Node* node = top ? engine::InstantiateTemplate(top->GetWorld(), eliminate_noviceMenu::kTemplate, top) : nullptr;
    if (!node) return;  // no overlay: the level plays without guidance
    noviceNode = node;
    eliminate_noviceMenu* overlay = node->GetComponent<eliminate_noviceMenu>();
    if (!overlay) overlay = &node->AddComponent<eliminate_noviceMenu>();
    overlay->initNovice();
    // Kept hidden for now; the last step of the intro sequence switches it on.
    node->SetActive(false);
}

eliminate_noviceMenu* Eliminate_MenuMgr::novice() const {
    engine::Node* node = noviceNode.TryGet();
    return node ? node->GetComponent<eliminate_noviceMenu>() : nullptr;
}

void Eliminate_MenuMgr::setNovice() {
    engine::Node* node = noviceNode.TryGet();
    if (!node || !node->ActiveSelf()) return;
    if (eliminate_noviceMenu* overlay = novice()) overlay->setResetTime();
}

void Eliminate_MenuMgr::hideNovice() {
    // Ended for good: a late refill or the intro's end must not bring it back over the end menu.
    if (eliminate_noviceMenu* overlay = novice()) overlay->endNovice();
    if (engine::Node* node = noviceNode.TryGet()) node->SetActive(false);
}

// ---------------------------------------------------------------- score and stars

void Eliminate_MenuMgr::setScore(const std::vector<int>& list) {
    // The limits must be three rising, positive numbers. starMarkerX and setSlider divide by the
    // last one, so a zero must not get through. An empty list or {0, 500, 900} falls back to 1000,
    // 2000, 3000.
    const bool usable = list.size() == 3 && list[0] > 0 && list[0] < list[1] && list[1] < list[2];
    scoreList = usable ? list : std::vector<int>{1000, 2000, 3000};
    if (engine::ui::Slider* slider = starSlider.TryGet()) {
        const engine::Node& bar = slider->GetNode();
        const char* markers[] = {"Star1", "Star2", "Star3"};
        for (int i = 0; i < 3; ++i) {
            if (engine::Node* star = bar.Find(markers[i])) star->SetLocalPosition({float(starMarkerX(i)), 0.0f, 0.0f});
        }
        slider->SetValue(0.0f);
    }
}

// A limit has to be exceeded, not just reached: with 1000, 2000, 3000 a score of 2000 is one star
// and 2001 is two.
int Eliminate_MenuMgr::getScoreStar() const {
    if (score > scoreList[2]) return 3;
    if (score > scoreList[1]) return 2;
    return score > scoreList[0] ? 1 : 0;
}

// Places a limit on a bar that runs from -180 to 180. With a last limit of 3000, 1000 gives 120 -
// 180 = -60 and 2000 gives 60. Multiplying before the integer division keeps the fraction from
// being cut to 0.
int Eliminate_MenuMgr::starMarkerX(int i) const {
    if (i >= 2) return 180;
    return scoreList[i] * 360 / scoreList[2] - 180;
}

void Eliminate_MenuMgr::setSlider() {
    if (engine::ui::Slider* slider = starSlider.TryGet())
        slider->SetValue(std::min(1.0f, float(score) / float(scoreList[2])));
}

// cascade is the number of matches already made in the chain, so a type 1 match pays 20 as the
// first, 40 as the second and 60 as the third. Types 4 to 6 pay a flat amount.
int Eliminate_MenuMgr::ScoreOf(int type, int cascade) {
    switch (type) {
    case 1: return 20 * (cascade + 1);
    case 2: return 30 * (cascade + 1);
    case 3: return 50 * (cascade + 1);
    case 4: return 50;
    case 5: return 1000;
    case 6: return 50;
    default: return 0;
    }
}

void Eliminate_MenuMgr::addScore(int type, engine::Vec3 pos) {
    const int points = ScoreOf(type, eliminateCout);
    // The points were taken before the counter rises, so the first match counts as cascade 0.
    // Three type 2 matches in one chain pay 30 + 60 + 90 = 180, and that sum waits in
    // eliminateCoutScore for the praise. Each match gives the chain a fresh second to continue.
    if (type >= 1 && type <= 3) {
        ++eliminateCout;
        eliminateTime = 1.0f;
        eliminateCoutScore += points;
    }
    if (type >= 1 && type <= 6) {
        score += points;
        ejectText(points, pos);
    }
    showScore();
    setSlider();
}

void Eliminate_MenuMgr::showScore() {
    engine::ui::Text* text = scoreText.TryGet();
    if (!text) return;
    // The running count is stopped first, or two tweens would write the same label. The new one
    // starts from the number on display: a count from 100 to 300 broken off at 180 goes on from
    // 180.
    engine::anim::KillTweensOf(text->GetNode());
    engine::Ref<engine::ui::Text> label(text);
    engine::Ref<eliminate_menu> board = MainData;
    // Counted on the unscaled clock: a slowed game still shows its score in time.
    Tween::Value(float(shownScore_), float(score), kCountUp, [this, board, label](float v) {
        if (!board) return;
        shownScore_ = int(std::floor(v));
        SetText(label, std::to_string(shownScore_));
    })
        .SetEase(Ease::Linear)
        .SetUpdate(true)
        .SetTarget(text->GetNode());
}

// Shows the points at pos in the first inactive popup. When none is free the pool grows by a clone
// of its first node, which stays in the list for reuse. If no popup can be had the points still
// count, since addScore has added them already.
void Eliminate_MenuMgr::ejectText(int num, engine::Vec3 pos) {
    engine::Node* popup = nullptr;
    for (const auto& ref : ejectTextList) {
        engine::Node* node = ref.TryGet();
        if (node && !node->ActiveSelf()) {
            popup = node;
            break;
        }
    }
    engine::Node* first = ejectTextList.empty() ? nullptr : ejectTextList.front().TryGet();
    if (!popup && first && textNode) {
        popup = &first->GetWorld().Clone(*first, textNode.TryGet());
        ejectTextList.emplace_back(popup);
    }
    if (!popup) return;
    popup->SetActive(true);
    if (auto* text = ComponentAt<engine::ui::Text>(popup, "TEXT")) text->SetText("+" + std::to_string(num));
    popup->SetPosition(pos);
    if (auto* animator = popup->GetComponent<engine::anim::Animator>()) animator->Play(kEjectState);
}

// ---------------------------------------------------------------- steps

void Eliminate_MenuMgr::showSteps(int shown) { SetText(stepsText, std::to_string(std::max(0, shown))); }

void Eliminate_MenuMgr::lossNumberOfSteps() {
    --numberOfSteps;
    showSteps(numberOfSteps);
    // Testing for equality gives the warning once on the way down instead of at every step below
    // the limit; steps added later can bring it back. The toast is left out when the targets are
    // already met.
    if (numberOfSteps == kStepsWarning) {
        MusicMgr::PlaySound(kWarnSound);
        MusicMgr::PlayHumen(kWarnVoice);
        if (!judgeWin()) AnimationMgr::ToastTip(topCanvas(), kStepsToast);
    }
    setNovice();
}

// Lets play go on after more steps are granted: the pause is lifted and the clock for spent steps
// starts again from 0.
void Eliminate_MenuMgr::addSteps(int num) {
    if (MainData) MainData->isPause = false;
    numberOfSteps += num;
    showSteps(numberOfSteps);
    numberOfStepsTime = 0.0f;
}

// Puts saved values on display at once; shownScore_ takes the saved score, so nothing counts up.
// scoreList must be set before this call, because setSlider divides by its last entry.
void Eliminate_MenuMgr::initSaveData(int step, int savedScore) {
    numberOfSteps = step;
    score = savedScore;
    shownScore_ = score;
    showSteps(numberOfSteps);
    SetText(scoreText, std::to_string(score));
    setSlider();
}

// ---------------------------------------------------------------- targets

std::shared_ptr<const engine::Sprite> Eliminate_MenuMgr::TargetSprite(int type) {
    // Ids below 2000 are terrain, such as 1002, and get their picture from the terrain set; the
    // others are blocks.
    return type < 2000 ? Eliminate_DataMgr::GetTerrainSprite(type) : Eliminate_DataMgr::GetTargetSprite(type);
}

void Eliminate_MenuMgr::setTarget(const std::string& str) {
    targetList.clear();
    engine::Node* top = topCanvas();
    engine::Node* introParent = top ? top->Find("targetMenu/targetFrame/targetNode") : nullptr;
    // A resumed game sets its saved targets over the level's: one intro, one set of icons.
    engine::anim::KillTweens(kIntroId);
    if (introParent) {
        for (engine::Node* old : introParent->Children()) introParent->GetWorld().Destroy(*old);
    }
    if (engine::Node* parent = targetTransform.TryGet()) {
        for (engine::Node* old : parent->Children()) parent->GetWorld().Destroy(*old);
    }
    std::vector<engine::Ref<engine::Node>> icons;
    // Text that does not parse gives an empty target list, not an error, and the intro still runs.
    for (const auto& t : Eliminate_Save::ParseTargets(str, 0).value_or(std::vector<Eliminate_Save::Target>{})) {
        targetList.emplace_back(t.id, t.num);
        if (!introParent || !MainData) continue;
        if (engine::Node* icon = engine::InstantiateTemplate(MainData->GetWorld(), kTargetPrefab, introParent)) {
            SetSprite(*icon, TargetSprite(t.id));
            // The intro icons show no number; it appears on the display icon that createTarget
            // makes.
            if (auto* count = ComponentAt<engine::ui::Text>(icon, "numText")) count->SetText("");
            icons.emplace_back(icon);
        }
    }
    runIntro(icons);
}

void Eliminate_MenuMgr::runIntro(const std::vector<engine::Ref<engine::Node>>& icons) {
    if (!MainData) return;
    engine::Node* top = topCanvas();
    engine::Node* frame = top ? top->Find("targetMenu/targetFrame") : nullptr;
    engine::Node* topFrame = MainData->GetNode().Find("topFrame");
    if (!frame || !topFrame) {
        // Nothing to present: the icons go straight into the display.
        for (size_t i = 0; i < targetList.size(); ++i) createTarget(i);
        // createTarget lifts the pause itself, so an explicit release is needed only when there is
        // no target to create.
        if (targetList.empty()) MainData->isPause = false;
        return;
    }
    engine::World& world = MainData->GetWorld();
    const engine::Node* canvas = world.Find("Canvas");
    const auto* canvasRect = canvas ? canvas->GetComponent<engine::ui::RectTransform>() : nullptr;
    // Without a canvas rectangle a height of 1334 is assumed. restY is then 667 - 200 = 467, and
    // the top frame drops in from 1467.
    const float h = canvasRect ? canvasRect->GetRect().height : 1334.0f;
    const float restY = h / 2.0f - 200.0f;
    topFrame->SetLocalPosition({0.0f, restY + 1000.0f, 0.0f});
    frame->SetLocalPosition({kIntroAway, 100.0f, 0.0f});

    engine::Ref<engine::Node> frameRef(frame);
    engine::Ref<eliminate_menu> board = MainData;
    // The end of the sequence switches this parent off, so a second intro has to switch it on
    // again.
    if (frame->Parent()) frame->Parent()->SetActive(true);
    auto* image = frame->GetComponent<engine::ui::Image>();
    if (image) image->SetAlpha(1.0f);
    auto sequence = Sequence::Create(world);
    sequence.Append(Tween::LocalMoveY(*topFrame, restY, kIntroMove).SetEase(Ease::OutBack))
        .Join(Tween::LocalMoveX(*frame, 0.0f, kIntroMove).SetEase(Ease::OutBack))
        .AppendInterval(kIntroHold)
        .AppendCallback([this, board, icons] {
            if (board) flyIntroIcons(icons);
        })
        .Append(Tween::LocalMoveX(*frame, kIntroAway, kIntroMove).SetEase(Ease::OutBack));
    if (image) sequence.Append(Tween::Fade(*image, 0.0f, kIntroFade));
    // Closes the intro panel and, where createMenu prepared an overlay, brings up the guidance.
    sequence.AppendCallback([this, board, frameRef] {
        if (!board) return;
        if (engine::Node* f = frameRef.TryGet(); f && f->Parent()) f->Parent()->SetActive(false);
        if (engine::Node* overlay = noviceNode.TryGet()) overlay->SetActive(true);
    });
    sequence.SetId(kIntroId).SetTarget(MainData->GetNode());
}

void Eliminate_MenuMgr::flyIntroIcons(const std::vector<engine::Ref<engine::Node>>& icons) {
    // A level without targets has no icon to land: it starts here.
    if (targetList.empty()) {
        MainData->isPause = false;
        return;
    }
    const engine::Node* goal = targetTransform.TryGet();
    // With no display node the icons fly to the board's own position instead.
    const engine::Vec3 target = goal ? goal->Position() : MainData->GetNode().Position();
    engine::Ref<eliminate_menu> board = MainData;
    for (size_t i = 0; i < icons.size(); ++i) {
        const engine::Node* icon = icons[i].TryGet();
        if (!icon) continue;
        // The callback carries an index, not a pointer, because setTarget may rebuild targetList
        // while the icon is in the air; createTarget checks the range again.
        MainData->EffectMgr->flyTargetSprite(icon->Position(), target, TargetSprite(targetList[i].type),
                                             [this, board, i] {
                                                 if (board) createTarget(i);
                                             },
                                             true);
    }
}

void Eliminate_MenuMgr::createTarget(size_t index) {
    if (index >= targetList.size() || !MainData) return;
    TargetBlock& target = targetList[index];
    if (engine::Node* parent = targetTransform.TryGet()) {
        if (engine::Node* icon = engine::InstantiateTemplate(MainData->GetWorld(), kTargetPrefab, parent)) {
            target.block = icon;
            SetSprite(*icon, TargetSprite(target.type));
            target.numText = ComponentAt<engine::ui::Text>(icon, "numText");
            SetText(target.numText, std::to_string(target.num));
        }
    }
    // The first icon to land already releases the game; later ones repeat this without effect. It
    // also happens when the display node is missing, so the level cannot stay paused for want of
    // an icon.
    MainData->isPause = false;
}

void Eliminate_MenuMgr::lossTarget(int target, engine::Vec3 pos, const std::shared_ptr<const engine::Sprite>& sprite) {
    // Restarts the clock for spent steps, even when no target of this type is found below.
    numberOfStepsTime = 0.0f;
    std::shared_ptr<const engine::Sprite> picture = sprite;
    if (!picture || picture->name == "transparent") picture = Eliminate_DataMgr::GetTargetSprite(target);
    for (size_t i = 0; i < targetList.size(); ++i) {
        TargetBlock& t = targetList[i];
        if (t.type != target) continue;
        if (t.num < 1) return;
        // The stored count falls at once, before the item has flown. With 1 left, a second item
        // arriving during the flight finds 0 and returns without taking off.
        --t.num;
        if (!MainData) return;
        const engine::Node* icon = t.block.TryGet();
        const engine::Node* goal = icon ? icon : targetTransform.TryGet();
        const engine::Vec3 to = goal ? goal->Position() : MainData->GetNode().Position();
        engine::Ref<eliminate_menu> board = MainData;
        // The count and the end check wait for the item to arrive.
        MainData->EffectMgr->flyTargetSprite(pos, to, picture,
                                             [this, board, i] {
                                                 if (!board || i >= targetList.size()) return;
                                                 // Reads the count at landing, not at take-off: if
                                                 // two items leave while 5 are open, the label shows
                                                 // 3 at the first landing already.
                                                 SetText(targetList[i].numText, std::to_string(targetList[i].num));
                                                 isJudgeEnd = true;
                                             },
                                             false);
        return;
    }
}

// An empty list counts as won, since no target is left above 0.
bool Eliminate_MenuMgr::judgeWin() const {
    return std::none_of(targetList.begin(), targetList.end(), [](const TargetBlock& t) { return t.num > 0; });
}

std::string Eliminate_MenuMgr::getTargetStr() const {
    std::vector<Eliminate_Save::Target> targets;
    for (const TargetBlock& t : targetList) targets.push_back({t.type, t.num});
    return Eliminate_Save::TargetText(targets);
}

// ---------------------------------------------------------------- the win

void Eliminate_MenuMgr::judgeEnd() {
    // isJudgeEnd is a request that lossTarget raises when an item lands, so the targets are judged
    // once the display has caught up. It is used up even if targets remain open; the next landing
    // raises it again.
    if (!isJudgeEnd || isEndAnim) return;
    isJudgeEnd = false;
    if (!judgeWin()) return;
    playerEndAnim();
}

void Eliminate_MenuMgr::playerEndAnim() {
    if (isEndAnim || !MainData) return;
    // Set before the sequence starts, so a repeated call returns at the guard and judgeEnd stops
    // judging.
    isEndAnim = true;
    MainData->isPause = true;
    hideNovice();
    MusicMgr::PlaySound(kSettlementSound);
    MusicMgr::PlaySound(kTargetSound);
    MusicMgr::PlayHumen(kPassVoice);
    auto play = [this](size_t index, const char* state) {
        if (index >= settlementAnimList.size()) return;
        if (engine::anim::Animator* animator = settlementAnimList[index].TryGet()) {
            animator->GetNode().SetActive(true);
            animator->Play(state);
        }
    };
    play(0, "wordAnim_str_wcmb");
    engine::Ref<eliminate_menu> board = MainData;
    // The first animation is already playing at 0 s. The second follows at 1.1 s, and at 2.2 s the
    // pause ends and addWinTime passes control back to the board.
    Sequence::Create(MainData->GetWorld())
        .AppendInterval(kSettlementWait)
        .AppendCallback([board, play] {
            if (board) play(1, "wordAnim_str_jlsj");
        })
        .AppendInterval(kSettlementWait)
        .AppendCallback([board] {
            if (!board) return;
            board->isPause = false;
            board->addWinTime(1.0f, false);
        })
        .SetTarget(MainData->GetNode());
}

// Uses up the steps left over at the end. More than kBonusLines calls clearAll; from 1 to
// kBonusLines passes the count to PropMgr's endBomb, starting from the steps label; with none left
// there is no effect. isWinTime is set to 1.5, 1.0 or 0.2 accordingly.
void Eliminate_MenuMgr::endBomb() {
    if (!MainData) return;
    const int s = numberOfSteps;
    if (s > kBonusLines) {
        MainData->PropMgr->clearAll();
        MainData->isWinTime = 1.5f;
    } else if (s > 0) {
        const engine::ui::Text* steps = stepsText.TryGet();
        MainData->PropMgr->endBomb(steps ? steps->GetNode().Position() : MainData->GetNode().Position(), s);
        MainData->isWinTime = 1.0f;
    } else {
        MainData->isWinTime = 0.2f;
    }
    // Only the label goes to 0; numberOfSteps keeps its value.
    SetText(stepsText, "0");
}

// ---------------------------------------------------------------- cascade and praise

void Eliminate_MenuMgr::continuousElimination() {
    // The clocks advance by the fixed time step, so this has to be called once per fixed update to
    // keep real time.
    const float step = engine::Time::FixedDeltaTime();
    // Measures how long the player has been without steps and stops rising once it reaches one
    // second. lossTarget and addSteps put it back to 0.
    if (numberOfSteps <= 0 && numberOfStepsTime < 1.0f) numberOfStepsTime += step;
    if (eliminateTime > 0.0f) {
        eliminateTime -= step;
        if (eliminateTime <= 0.0f) {
            // The praise is chosen before the sum is cleared, because setTipText reads
            // eliminateCoutScore.
            setTipText();
            eliminateCoutScore = 0;
            eliminateCout = 0;
        }
    }
}

const Eliminate_MenuMgr::Praise* Eliminate_MenuMgr::PraiseFor(int cascadeScore) {
    static constexpr struct {
        int above;
        Praise praise;
    } kTable[] = {
        {750, {"wordAnim_str_cjxcw", "Eliminate/Music/Voice/match3_game_cjxcw"}},
        {500, {"wordAnim_str_jcjr", "Eliminate/Music/Voice/match3_game_jcjl"}},
        {350, {"wordAnim_str_gdh", "Eliminate/Music/Voice/match3_game_gdh"}},
        {200, {"wordAnim_str_lh", "Eliminate/Music/Voice/match3_game_lh"}},
        {100, {"wordAnim_str_wa", "Eliminate/Music/Voice/match3_game_w"}},
    };
    // The rows run from the highest limit down and the first one exceeded wins: a sum of 180 fails
    // 750, 500, 350 and 200 and takes the 100 row, while exactly 100 gets no praise. The table is
    // static, so the returned pointer stays valid.
    for (const auto& row : kTable) {
        if (cascadeScore > row.above) return &row.praise;
    }
    return nullptr;
}

void Eliminate_MenuMgr::setTipText() {
    const Praise* praise = PraiseFor(eliminateCoutScore);
    if (!praise) return;
    if (engine::anim::Animator* animator = wordAnim.TryGet()) animator->Play(praise->state);
    MusicMgr::PlayHumen(praise->voice);
}

void Eliminate_MenuMgr::resetBlockTip() {
    // Counted before the label is looked up, so a reset is recorded even when there is nowhere to
    // show the tip.
    ++resetTipCount;
    engine::ui::Text* tip = scoreTipText.TryGet();
    if (!tip) return;
    tip->SetText(kResetTip);
    AnimationMgr::ejectTip(tip->GetNode(), nullptr);
}
