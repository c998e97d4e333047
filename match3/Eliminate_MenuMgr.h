#pragma once
// The heads-up display and the keeper of the level's counters: steps left
// (warning at five), score with its cascade bonus, pop-ups and count-up, the
// star bar, praise words, the targets with their intro and flights, the
// tutorial overlay, the reshuffle tip and the first part of the win.
// The board reads the counters directly; every node the display shows is
// optional, so a board built without its scene still keeps the counters.

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Node;
struct Sprite;
namespace anim {
class Animator;
}
namespace ui {
class Slider;
class Text;
}  // namespace ui
}  // namespace engine
class eliminate_menu;
class eliminate_noviceMenu;

class Eliminate_MenuMgr {
public:
    struct TargetBlock {
        TargetBlock() = default;
        TargetBlock(int t, int n) : type(t), num(n) {}

        int type = 0;
        int num = 0;
        engine::Ref<engine::ui::Text> numText;
        engine::Ref<engine::Node> block;
    };

    static constexpr const char* kScorePrefab = "Eliminate/Prefabs/scorePrefab";
    static constexpr const char* kTargetPrefab = "Eliminate/Prefabs/targetBlock";
    static constexpr const char* kEjectState = "EjectText_Ani";
    static constexpr int kPopupPool = 65;
    static constexpr int kStepsWarning = 5;
    static constexpr int kBonusLines = 10;
    static constexpr const char* kStepsToast = "剩余步数不多了";
    static constexpr const char* kResetTip = "沙盘重置";

    engine::Ref<eliminate_menu> MainData;
    engine::Ref<engine::Node> textNode;
    engine::Ref<engine::Node> targetTransform;
    engine::Ref<engine::anim::Animator> wordAnim;
    std::vector<engine::Ref<engine::anim::Animator>> settlementAnimList;
    engine::Ref<engine::Node> noviceNode;
    bool isJudgeEnd = false;
    bool isEndAnim = false;
    int numberOfSteps = 0;
    float numberOfStepsTime = 0.0f;
    int score = 0;
    int eliminateCoutScore = 0;
    int eliminateCout = 0;
    float eliminateTime = 0.0f;
    std::vector<TargetBlock> targetList;
    std::vector<engine::Ref<engine::Node>> ejectTextList;
    std::vector<int> scoreList{1000, 2000, 3000};
    engine::Ref<engine::ui::Text> stepsText;
    engine::Ref<engine::ui::Text> scoreText;
    engine::Ref<engine::ui::Text> scoreTipText;
    engine::Ref<engine::ui::Slider> starSlider;
    // How often the board asked for the shuffle tip.
    int resetTipCount = 0;

    // Links the counters to the board (no display).
    void initMenuData(eliminate_menu& menu);
    void initMenuData(eliminate_menu& menu, int num);
    void createMenu();
    // Thresholds that are not three ascending positive scores read as 1000/2000/3000.
    void setScore(const std::vector<int>& list);
    // 0 to 3: each threshold counts once the score is above it.
    int getScoreStar() const;
    // The star marker's x on the 360-wide bar (-180..180) for threshold i.
    int starMarkerX(int i) const;
    // Targets in the level file's form ("id-count~id-count"), then the intro.
    void setTarget(const std::string& str);
    void createTarget(size_t index);
    std::string getTargetStr() const;
    void initSaveData(int step, int savedScore);
    void lossNumberOfSteps();
    bool stepsIsZero() const { return numberOfSteps <= 0; }
    void addSteps(int num);
    void addScore(int type, engine::Vec3 pos);
    void lossTarget(int target, engine::Vec3 pos, const std::shared_ptr<const engine::Sprite>& sprite);
    bool judgeWin() const;
    bool getJudgeEnd() const { return judgeWin() && isJudgeEnd; }
    void judgeEnd();
    // The bonus for the steps left and the wait before the next win stage.
    void endBomb();
    void continuousElimination();
    void resetBlockTip();
    void setNovice();
    // The overlay never covers the end of the level or the menus over it.
    void hideNovice();

    static int ScoreOf(int type, int cascade);
    // The praise state and voice for a cascade's points; empty at 100 or less.
    struct Praise {
        const char* state;
        const char* voice;
    };
    static const Praise* PraiseFor(int cascadeScore);
    static std::shared_ptr<const engine::Sprite> TargetSprite(int type);

private:
    void playerEndAnim();
    void setTipText();
    void ejectText(int num, engine::Vec3 pos);
    void showScore();
    void showSteps(int shown);
    void setSlider();
    void flyIntroIcons(const std::vector<engine::Ref<engine::Node>>& icons);
    void runIntro(const std::vector<engine::Ref<engine::Node>>& icons);
    engine::Node* topCanvas() const;
    eliminate_noviceMenu* novice() const;

    int shownScore_ = 0;
};
