#pragma once
// The shell of the link-up and tile-stack scenes: level header, pause,
// restart and back-to-hall dialogs, sound switches, the end-of-level report,
// the settlement and win panel, the lose panel with its revive (diamonds or
// a WeChat share) and the way back to the hall. The game it frames plugs in
// through `ShellGame`.

#include "foundation/LevelDataMgr.h"
#include "account/WeChatModule.h"
#include "foundation/SingleTemplate.h"
#include "platform/core/Ref.h"

#include <array>
#include <functional>
#include <string>

namespace engine {
class AudioSource;
namespace ui {
class Text;
}
}  // namespace engine

class AudioManager;
class SettlementPanelBase;
class StarScoreAnimEvents;

namespace Scripts {

// What the shell asks of the game it frames.
struct ShellGame {
    std::function<int()> finalScore;                 // the won level's score for the report
    std::function<std::array<int, 3>()> thresholds;  // one-, two-, three-star scores
    std::function<float()> secondsLeft;              // the clock (0 without one)
    bool timeBonus = true;                           // the settlement adds 20 a second left
    std::function<void()> rebuild;                   // a confirmed restart
    std::function<void()> revived;                   // the game's own revive step
    std::function<void(int)> showTotal;              // the settlement's total, at its end
    std::function<void()> leaving;                   // the resume file goes (restart, lose, back home)
};

class UIManager : public SingleTemplate<UIManager> {
public:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

    void SetGame(ShellGame game) { game_ = std::move(game); }

    // ---- panels
    void OnPauseClick();
    void OnReturnClick();
    void OnRestartClick();
    void SureRestartClick();
    void CloseClick();
    void ExitGameClick();
    void BackHomeClick();
    void CancelClick();
    void CloseLoseClick();
    void ClosePanelClick();
    void NextGameClick();
    void ShowSettlementPanel();
    void ShowLosePanel();
    void HideBoardPanels();  // the pause and win panels, at a board start

    // ---- server
    void GameOverPost();
    void GetGameItems();
    void GetShareContents();
    void GetSelfProduct();
    void BuyTimeClick();
    void ShareGameClick();
    void WXShareCallBack(const Quon::Kesh::WeChatModule::wxCallbackStruct& res);

    // ---- switches
    void SetSoundOnClick();
    void SetSoundOffClick();
    void SetMusicOnClick();
    void SetMusicOffClick();
    void SetShockOnClick();
    void SetShockOffClick();

    // The report's stars for a score: 0 when lost.
    static int ReportStars(bool won, int score, const std::array<int, 3>& thresholds);

    int ReviceNumber() const { return revice_number; }
    int DiamondCount() const { return diamondCount; }
    bool IsShareGame() const { return IsShareGame_; }
    const std::string& ShareUrl() const { return shareUrl; }

    static inline const std::string kLoseMessage = "消耗钻石\n即刻满血复活";

private:
    engine::Node& Need(const std::string& path) const;
    void Bind(const std::string& path, std::function<void()> handler);
    void Revive();
    void ShowSwitches();
    void ShowRewards();
    void OpenWinPanel(int allScore, int starCount);
    void LeaveWin(bool next);
    void LoadHall();
    void Swap(const std::string& show, const std::string& hide);

    ShellGame game_;
    LevelDataMgr::LevelData curLevelData;
    engine::Ref<AudioManager> audioManager;
    engine::Ref<engine::AudioSource> audio;
    std::string shareTitle, shareSummary, shareUrl;
    int diamondCount = 0;
    int revice_number = 0;
    bool IsShareGame_ = false;
    bool sharePending_ = false;  // a share from the lose panel waits for its result
    bool reviveBusy_ = false;    // a revive request is out
    bool leaving_ = false;
    int shareListener_ = 0;
};

}  // namespace Scripts
