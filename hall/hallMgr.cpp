/*
 * Starts the lobby behind a cover, asks the server for the ranking levels and the player, and then
 * either offers to resume an interrupted level or builds the lobby. Building goes from
 * startCreateUI through initUI and, a second later, FillLobby, which hands the player's data to
 * the menus and ends in initNextLevel, where the cover is taken away. Replies and animation
 * callbacks hold a Ref and test it with TryGet, since their target may be gone by then. The
 * cover's active state also tells the per-frame code whether the lobby is ready, and two flags
 * hold back taps during slides.
 */
#include "hall/hallMgr.h"

#include "foundation/AnimationMgr.h"
#include "foundation/Channel.h"
#include "foundation/CommonCsv.h"
#include "foundation/DataMgrScenes.h"
#include "foundation/Hall_DataMgr.h"
#include "foundation/LevelDataMgr.h"
#include "foundation/MusicMgr.h"
#include "foundation/Net.h"
#include "foundation/NetMgr.h"
#include "foundation/NumberMgr.h"
#include "foundation/ResMgr.h"
#include "hall/HallUi.h"
#include "hall/Hall_Net.h"
#include "hall/hall_aboutusMenu.h"
#include "hall/hall_bagMenu.h"
#include "hall/hall_dailyMenu.h"
#include "hall/hall_feedbackMenu.h"
#include "hall/hall_frameMenu.h"
#include "hall/hall_levelMenu.h"
#include "hall/hall_loopBigList.h"
#include "hall/hall_loopList.h"
#include "hall/hall_mailMenu.h"
#include "hall/hall_novice.h"
#include "hall/hall_rankMenu.h"
#include "hall/hall_setMenu.h"
#include "hall/hall_shareMenu.h"
#include "hall/hall_storeMenu.h"
#include "hall/hall_userMenu.h"
#include "platform/anim/Tween.h"
#include "platform/core/World.h"
#include "platform/services/AudioSource.h"
#include "platform/services/HttpForm.h"
#include "platform/services/Prefs.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TemplateWiring.h"

#include <stdexcept>

namespace {

constexpr const char* kMusic = "Hall/Music/BGM/menu_game_BGM";
constexpr float kSidebarWidth = 153.0f;
constexpr float kSidebarClosed = 200.0f;
constexpr float kSidebarOpen = 1110.0f;
// Equals the open height minus the closed one (1110 - 200 = 910); change the three together.
constexpr int kSidebarTravel = 910;
constexpr float kSidebarStep = 0.04f;
constexpr int kFirstChallengeId = 3001;

// The player's id is part of the key, so accounts sharing a device keep separate flags.
// Hall_DataMgr::UserID must be set before this is called.
std::string ResumeFlagKey() { return Hall_DataMgr::UserID + "Game_IsLoad"; }

engine::AudioSource* SourceAt(std::string_view path) {
    engine::Node* node = engine::World::Current().FindPath(path);
    return node ? node->GetComponent<engine::AudioSource>() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- start-up

void hallMgr::Awake() {
    DataMgrScenes::ClearRes();
    CommonCsv::StartLoadCSV();
    LevelDataMgr::StartLoadLevel();
}

void hallMgr::Start() {
    MusicMgr::InitShock();
    MusicMgr::InitVolume();
    MusicMgr::SetAudioSource(SourceAt("MusicSource"), SourceAt("MusicSource/SoundSource"),
                             SourceAt("MusicSource/HumanSource"));
    Hall_DataMgr::StartLoadRes();
    DataMgrScenes::judgeISIpad(&GetNode());
    MusicMgr::PlayMusic(kMusic);

    // The cover stays active until initNextLevel has shrunk it away. Update and OnApplicationPause
    // read that state, so nothing else should deactivate it early.
    engine::Node& cover = Create("Hall/Prefabs/idlePrefabs", GetNode());
    showAnim = &cover;
    engine::Node& mask = Create("Pub_UI/loading_mask", cover);
    if (auto* image = mask.GetComponent<engine::ui::Image>()) image->SetColor(engine::Color{1, 1, 1, 0});

    engine::Prefs::SetInt("ContinueToClose", 0);
    // The two replies may arrive in either order, which is why both handlers call createRank
    // before using the rank menu.
    GetRankLevel();
    GetUserData();
}

// Raises when the template is missing, so callers can use the returned node without a test.
engine::Node& hallMgr::Create(const std::string& path, engine::Node& parent) {
    auto prefab = ResMgr::GetPrefab(path);
    if (!prefab) throw std::runtime_error("hall: missing template " + path);
    return GetWorld().Instantiate(*prefab, &parent);
}

// For menus whose component is attached in code. Templates that already carry theirs, such as the
// frame and the map, go through Create alone.
template <typename T>
engine::Node& hallMgr::CreateMenu(const std::string& path) {
    engine::Node& node = Create(path, GetNode());
    node.AddComponent<T>();
    return node;
}

// Null both when the node is gone and when it lacks the component, so one test at the call site
// covers a menu that was not built yet.
template <typename T>
T* hallMgr::ComponentOf(const engine::Ref<engine::Node>& node) const {
    engine::Node* n = node.TryGet();
    return n ? n->GetComponent<T>() : nullptr;
}

engine::Node& hallMgr::HallMenuNode() { return engine::ui::NeedChild(GetNode(), "hallMenu"); }

// ---------------------------------------------------------------- requests

void hallMgr::GetRankLevel() {
    engine::Ref<hallMgr> self(this);
    Quon::Kesh::Net::Post("/app/game/get_ranking_levels", engine::HttpForm{}, [self](const std::string& reply) {
        if (hallMgr* hall = self.TryGet()) hall->OnRankReply(reply);
    });
}

void hallMgr::GetUserData() {
    engine::Ref<hallMgr> self(this);
    Quon::Kesh::Net::Post("/app/user/index", engine::HttpForm{}, [self](const std::string& reply) {
        if (hallMgr* hall = self.TryGet()) hall->OnUserReply(reply);
    });
}

// An unreadable or error reply changes nothing. Otherwise the rank menu must exist before the list
// is handed over, or ComponentOf would return null and the list would not reach it.
void hallMgr::OnRankReply(const std::string& reply) {
    const auto levels = NetMgr::CallBack::Read<Hall_Net::Get_Rank_Level>(reply);
    if (!levels || !NetMgr::CallBack::IsNoError(*levels)) return;
    LevelDataMgr::SetRankLevelData(levels->data);
    createRank();
    if (auto* rank = ComponentOf<hall_rankMenu>(rankMenu)) rank->initRankLevelList(levels->data);
}

void hallMgr::OnUserReply(const std::string& reply) {
    const auto user = NetMgr::CallBack::Read<Hall_Net::Hall_Get_User>(reply);
    if (!user || !NetMgr::CallBack::IsNoError(*user)) return;
    // The id comes first: the resume flag, the saved level's owner check and the tutorial key in
    // openDaily are all read against it.
    Hall_DataMgr::SetUserID(user->data.uid);
    createRank();
    if (auto* rank = ComponentOf<hall_rankMenu>(rankMenu)) rank->GetShareLink(user->data.id);
    initHall(user->data);
}

void hallMgr::createRank() {
    // Reached once per successful reply; the second call finds the menu alive and leaves it as it
    // is.
    if (rankMenu.Alive()) return;
    engine::Node& rank = Create("Pub_Hall/rankMenu", HallMenuNode());
    auto& component = rank.AddComponent<hall_rankMenu>();
    rankMenu = &rank;
    // Parked one screen width to the right, the side from which bottomBtnEvent slides it in.
    rank.SetLocalPosition({kScreenWidth, 0, 0});
    component.initChallenge();
    component.initRankShare();
}

// ---------------------------------------------------------------- resume or lobby

int hallMgr::ResumeLevel() {
    // Returns the level id to resume, or 0 when the saved selection is incomplete, belongs to
    // another player or no longer matches the level tables.
    if (!engine::Prefs::Has("SelectSmallLevel") || !engine::Prefs::Has("SelectBigLevel")) return 0;
    if (engine::Prefs::GetString("SelectLevelID") != Hall_DataMgr::UserID) return 0;
    const int small = engine::Prefs::GetInt("SelectSmallLevel");
    int level = 0;
    // From 3001 upwards the saved number is itself a level id. Below that it is a 1-based position
    // within the saved island.
    if (small >= kFirstChallengeId) {
        level = small;
    } else {
        const int big = engine::Prefs::GetInt("SelectBigLevel");
        if (small < 1 || !LevelDataMgr::GetIsHaveBig(big)) return 0;
        // With an island whose MinLevel is 21, position 3 gives level 23. A position past the
        // island's end would land on a level of another island, which the BigLevel comparison
        // refuses.
        level = LevelDataMgr::GetBigData(big).MinLevel + small - 1;
        if (!LevelDataMgr::IsHaveLevel(level) || LevelDataMgr::GetSelectLevelData(level).BigLevel != big) return 0;
    }
    // Repeated for the challenge branch, which has not been looked up yet; a level without a scene
    // cannot be loaded either.
    if (!LevelDataMgr::IsHaveLevel(level) || LevelDataMgr::GetSelectLevelData(level).SceneName.empty()) return 0;
    return level;
}

void hallMgr::initHall(const Hall_Net::Get_User_Data& data) {
    LevelDataMgr::SetGameLevelData(data.levels);
    const std::string flagKey = ResumeFlagKey();
    // A missing flag and a value other than 1 both mean there is nothing to resume.
    if (!engine::Prefs::Has(flagKey) || engine::Prefs::GetInt(flagKey) != 1) {
        startCreateUI(data);
        return;
    }
    if (ResumeLevel() == 0) {
        // Nothing to resume into: offering it would only strand the player.
        engine::Prefs::SetInt(flagKey, 0);
        startCreateUI(data);
        return;
    }
    engine::Ref<hallMgr> self(this);
    // The first callback loads the save. The second declines it: the lobby is built and the flag
    // cleared, so the question is not asked again for the same save. It captures data by value
    // because the reply it came from is gone by the time the player answers.
    AnimationMgr::OpenTip(
        &GetNode(), false, true, "存档读取", "检查到中断的未完成游戏\n\r是否要进行读档",
        [self] {
            if (hallMgr* hall = self.TryGet()) hall->loadSave();
        },
        [self, data, flagKey] {
            hallMgr* hall = self.TryGet();
            if (!hall) return;
            hall->startCreateUI(data);
            engine::Prefs::SetInt(flagKey, 0);
        });
}

void hallMgr::loadSave() {
    // Worked out again from the stored keys, since the tip carries no level; 0 leaves everything
    // untouched.
    const int level = ResumeLevel();
    if (level == 0) return;
    // A challenge level has no island of its own, so the special challenge list takes the island's
    // place.
    LevelDataMgr::SetCurBigLevel(LevelDataMgr::IsChallengeLevel(level) ? LevelDataMgr::kChallengeList
                                                                        : engine::Prefs::GetInt("SelectBigLevel"));
    // Must precede GetLevelData, which takes no argument and so depends on the current level.
    LevelDataMgr::SetCurLevel(level);
    const std::string scene = LevelDataMgr::GetLevelData().SceneName;
    AnimationMgr::KillAllTweens();
    StartRoutine(DataMgrScenes::LoadScene(scene));
    AnimationMgr::KillAllTweens();
}

void hallMgr::startCreateUI(const Hall_Net::Get_User_Data& data) {
    initUI();
    // Two dots announce unread mail: the outer one is cleared by a tap on the sidebar button, the
    // inner one only when the mail button is used.
    if (data.email_no_read > 0) {
        if (engine::Node* sidebar = sidebarFrame.TryGet()) {
            engine::ui::NeedChild(*sidebar, "reddot").SetActive(true);
            engine::ui::NeedChild(*sidebar, "btnNode/mailBtn/reddot").SetActive(true);
        }
    }
    engine::Ref<hallMgr> self(this);
    // The menus get their data one second after being created. The callback owns a copy of data,
    // because the caller's reference does not last that long.
    engine::anim::Sequence::Create(GetWorld()).AppendInterval(1.0f).AppendCallback([self, data] {
        if (hallMgr* hall = self.TryGet()) hall->FillLobby(data);
    });
    // initUI has added nodes after the cover, and later siblings draw on top, so the cover is
    // moved back to the end to hide the unfilled lobby.
    if (engine::Node* cover = showAnim.TryGet()) cover->SetAsLastSibling();
}

void hallMgr::FillLobby(const Hall_Net::Get_User_Data& data) {
    if (auto* user = ComponentOf<hall_userMenu>(userMenu)) user->setUserData(data);
    if (hall_frameMenu* frame = hallFrame.TryGet()) frame->setTopData(data);
    if (auto* map = ComponentOf<hall_loopBigList>(bigLevelMenu)) map->unLock(data.big_level);
    UpdateHealth();
    // Comes last because it lifts the cover: the player's data should be in the menus before they
    // can be seen.
    initNextLevel(false);
}

void hallMgr::initUI() {
    engine::Node& canvas = GetNode();
    engine::Node& hallMenu = HallMenuNode();

    bigLevelMenu = &Create("Hall/UI/bigLevel", hallMenu);

    engine::Node& store = Create("Pub_Hall/storeMenu", hallMenu);
    store.AddComponent<hall_storeMenu>();
    // Parked to the left of the map, opposite the rank page; bottomBtnEvent relies on this layout.
    store.SetLocalPosition({-kScreenWidth, 0, 0});
    storeMenu = &store;

    hallFrame = Create("Hall/UI/hallFrame", canvas).GetComponent<hall_frameMenu>();

    sidebarFrame = &Create("Pub_Hall/sidebar", canvas);
    initSidebar();
    // The open column reaches below the tab bar's top: the bar draws over it,
    // so the tabs stay whole.
    if (hall_frameMenu* frame = hallFrame.TryGet()) frame->GetNode().SetAsLastSibling();

    // Created after the tab bar was moved to the end, so these menus are later siblings and draw
    // over it.
    userMenu = &CreateMenu<hall_userMenu>("Pub_Hall/userinfoMenu");
    hallSet = &CreateMenu<hall_setMenu>("Pub_Hall/homeoptionMenu");
    feedbackMenu = &CreateMenu<hall_feedbackMenu>("Pub_Hall/feedbackMenu");
    aboutusMenu = &CreateMenu<hall_aboutusMenu>("Pub_Hall/aboutusMenu");
    shareMenu = &CreateMenu<hall_shareMenu>("Pub_Hall/shareMenu");
    mailMenu = &CreateMenu<hall_mailMenu>("Pub_Hall/mailMenu");
    bagMenu = &CreateMenu<hall_bagMenu>("Pub_Hall/itemMenu");
    selectLevel = &CreateMenu<hall_levelMenu>("Pub_Hall/levelMenu");
}

// Reveals the lobby and then takes the player back to the list the last level was chosen from.
// With IsRegister true it stops after the daily menu.
void hallMgr::initNextLevel(bool IsRegister) {
    // The active test keeps a repeated call from starting the exit again on a cover that has
    // already gone.
    if (engine::Node* cover = showAnim.TryGet(); cover && cover->ActiveSelf()) {
        engine::Ref<engine::Node> coverRef(cover);
        // The whole cover fades as it shrinks, so the exit reads as one
        // picture going away, not as a squeezed one.
        auto* group = cover->GetComponent<engine::ui::CanvasGroup>();
        if (!group) group = &cover->AddComponent<engine::ui::CanvasGroup>();
        engine::anim::Tween::Fade(*group, 0.0f, 1.0f);
        engine::anim::Tween::Scale(*cover, 0.0f, 1.0f).OnComplete([coverRef] {
            if (engine::Node* c = coverRef.TryGet()) c->SetActive(false);
        });
    }
    openDaily();
    // Big level 0 means there is no list to return to, so the map stays as it is.
    if (IsRegister || LevelDataMgr::GetBigLevel() == 0) return;
    const int level = LevelDataMgr::GetCurLevel();
    if (LevelDataMgr::IsChallengeLevel(level)) {
        if (hall_frameMenu* frame = hallFrame.TryGet()) frame->setRankLevel();
        if (auto* rank = ComponentOf<hall_rankMenu>(rankMenu)) rank->openRankLevel();
    } else if (level >= 1) {
        if (auto* map = ComponentOf<hall_loopBigList>(bigLevelMenu)) map->openSmalllevel();
    }
    // IsNextLevel is a one-time request: it is cleared even if the dialog is missing, so a later
    // visit does not open the dialog again.
    if (LevelDataMgr::IsNextLevel) {
        if (auto* dialog = ComponentOf<hall_levelMenu>(selectLevel)) dialog->openSetMenu();
        LevelDataMgr::IsNextLevel = false;
    }
}

void hallMgr::openDaily() {
    // The daily menu also marks this whole step as done, so the tutorial check below is not
    // repeated while that menu exists.
    if (dailyMenu.Alive()) return;
    const std::string noviceKey = Hall_DataMgr::UserID + "Hall_Novice";
    if (!engine::Prefs::Has(noviceKey)) {
        engine::Node& novice = Create("Hall/Prefabs/hallNovice", GetNode());
        HallNovice = novice.GetComponent<hall_novice>();
        if (hall_novice* tutorial = HallNovice.TryGet()) tutorial->initNovice();
        // Written as soon as the tutorial starts, not when it ends, so a player who leaves halfway
        // does not see it again.
        engine::Prefs::SetInt(noviceKey, 1);
    }
    engine::Node& daily = Create("Pub_Hall/dailyMenu", GetNode());
    daily.AddComponent<hall_dailyMenu>();
    dailyMenu = &daily;
}

// ---------------------------------------------------------------- tabs and sidebar

void hallMgr::bottomBtnEvent(int type) {
    engine::Node* map = bigLevelMenu.TryGet();
    engine::Node* store = storeMenu.TryGet();
    engine::Node* rank = rankMenu.TryGet();

    // target is where the outgoing page ends up. The map leaves to the left for the rank page and
    // to the right otherwise; the store always leaves left and the rank page right, back to their
    // parking places.
    float target = kScreenWidth;
    engine::Node* hidden = nullptr;
    if (map && map->ActiveSelf()) {
        hidden = map;
        if (type == 2) target = -kScreenWidth;
    } else if (store && store->ActiveSelf()) {
        hidden = store;
        target = -kScreenWidth;
    } else if (rank && rank->ActiveSelf()) {
        hidden = rank;
        target = kScreenWidth;
    }
    if (hidden) {
        engine::Ref<engine::Node> hiddenRef(hidden);
        engine::anim::Tween::LocalMoveX(*hidden, target, kTabSlide).OnComplete([hiddenRef, target] {
            if (engine::Node* n = hiddenRef.TryGet()) {
                n->SetActive(false);
                n->SetLocalPosition({target, 0, 0});
            }
        });
    }

    engine::Node* shown = type == 2 ? rank : type == 1 ? store : map;
    // Returns before isAnimation is set; otherwise no tween would ever clear the flag and
    // openLevel would stay blocked.
    if (!shown) return;
    // The map has neighbours on both sides, so it has to start opposite the outgoing page: when
    // the store leaves to -kScreenWidth, the map enters from +kScreenWidth. The other two pages
    // already wait on their own side.
    if (type == 0) shown->SetLocalPosition({-target, 0, 0});
    isAnimation = true;
    shown->SetActive(true);
    engine::Ref<hallMgr> self(this);
    engine::Ref<engine::Node> shownRef(shown);
    engine::anim::Tween::LocalMoveX(*shown, 0.0f, kTabSlide).OnComplete([self, shownRef] {
        if (hallMgr* hall = self.TryGet()) hall->isAnimation = false;
        if (engine::Node* n = shownRef.TryGet()) n->SetLocalPosition({0, 0, 0});
    });
}

void hallMgr::openLevel() {
    // A tap during a tab slide is dropped, not queued.
    if (isAnimation) return;
    if (auto* dialog = ComponentOf<hall_levelMenu>(selectLevel)) dialog->openSetMenu();
}

void hallMgr::initSidebar() {
    engine::Node& sidebar = *sidebarFrame;
    engine::Node& column = engine::ui::NeedChild(sidebar, "btnNode");
    engine::Ref<engine::Node> columnRef(&column);
    engine::ui::OnClick(engine::ui::NeedChild(sidebar, "sidebarBtn"), *this, [this, columnRef] {
        if (engine::Node* c = columnRef.TryGet()) sidebarMove(*c);
        if (engine::Node* s = sidebarFrame.TryGet()) engine::ui::NeedChild(*s, "reddot").SetActive(false);
    });

    // Wraps each button's action so that taps are ignored while the column is opening or closing.
    auto bind = [this, &column](const char* name, std::function<void()> open) {
        engine::ui::OnClick(engine::ui::NeedChild(column, name), *this, [this, open = std::move(open)] {
            if (!sidebarAnimation) open();
        });
    };
    bind("userBtn", [this] {
        if (auto* m = ComponentOf<hall_userMenu>(userMenu)) m->openUserMenu();
    });
    bind("setBtn", [this] {
        if (auto* m = ComponentOf<hall_setMenu>(hallSet)) m->openSetMenu();
    });
    bind("feedbackBtn", [this, columnRef] {
        if (auto* m = ComponentOf<hall_feedbackMenu>(feedbackMenu)) m->openFeedbackMenu();
        if (engine::Node* c = columnRef.TryGet()) engine::ui::NeedChild(*c, "feedbackBtn/reddot").SetActive(false);
    });
    bind("shareBtn", [this] {
        if (auto* m = ComponentOf<hall_shareMenu>(shareMenu)) m->openShareMenu();
    });
    bind("mailBtn", [this, columnRef] {
        if (auto* m = ComponentOf<hall_mailMenu>(mailMenu)) m->openMailMenu();
        if (engine::Node* c = columnRef.TryGet()) engine::ui::NeedChild(*c, "mailBtn/reddot").SetActive(false);
    });
    bind("bagBtn", [this] {
        if (auto* m = ComponentOf<hall_bagMenu>(bagMenu)) m->openBagMenu();
    });

    if (!Quon::Kesh::Channel::isRelease()) {
        // The level jump is added as another child of the column, so sidebarMove counts it and
        // takes smaller steps per child.
        engine::Node& jump = Create("Hall/UI/levelInputField", column);
        engine::Ref<engine::Node> jumpRef(&jump);
        engine::ui::OnClick(engine::ui::NeedChild(jump, "levelBtn"), *this, [this, jumpRef] {
            engine::Node* field = jumpRef.TryGet();
            auto* input = field ? field->GetComponent<engine::ui::InputField>() : nullptr;
            int level = 0;
            // Text that is not a number or names no existing level is ignored; the parse must
            // succeed before level is looked up.
            if (!input || !NumberMgr::TryParseInt(input->GetText(), level) || !LevelDataMgr::IsHaveLevel(level)) return;
            LevelDataMgr::SetCurLevel(level);
            openLevel();
        });
    }
    // Starts closed. sidebarMove reads this active state to decide its direction, so the first tap
    // opens the column.
    column.SetActive(false);
}

// Toggles the column, one child at a time. The flag set here is released by the last callback of
// either sequence, even when the column has no children and no tween runs.
void hallMgr::sidebarMove(engine::Node& frame) {
    if (sidebarAnimation) return;
    sidebarAnimation = true;
    const int n = static_cast<int>(frame.ChildCount());
    // Height gained or lost per child, in whole units: seven children give 910 / 7 = 130. The zero
    // test avoids a division by zero.
    const int step = n == 0 ? 0 : kSidebarTravel / n;

    if (engine::Node* sidebar = sidebarFrame.TryGet()) {
        engine::Node& button = engine::ui::NeedChild(*sidebar, "sidebarBtn");
        engine::Ref<engine::Node> buttonRef(&button);
        engine::anim::Tween::LocalRotate(button, button.LocalRotation() + 360.0f, 0.2f, engine::anim::RotateMode::Full)
            .SetEase(engine::anim::Ease::Linear)
            .OnComplete([buttonRef] {
                // Set back to 0 after the full turn, so the angle does not grow by 360 with each
                // tap.
                if (engine::Node* b = buttonRef.TryGet()) b->SetLocalRotation(0.0f);
            });
    }

    auto& rect = engine::ui::RectTransform::Ensure(frame);
    engine::Ref<hallMgr> self(this);
    engine::Ref<engine::Node> frameRef(&frame);
    engine::anim::Sequence sequence = engine::anim::Sequence::Create(GetWorld());
    if (frame.ActiveSelf()) {
        // Closing starts from a known full state, whatever the children and size were before.
        for (int k = 0; k < n; ++k) frame.Child(static_cast<size_t>(k))->SetActive(true);
        rect.SetSize({kSidebarWidth, kSidebarOpen});
        // Runs from the last child up, shrinking first and then hiding the child. With seven
        // children the first target is 130 * 6 + 200 = 980 and the last is 200.
        for (int k = n - 1; k >= 0; --k) {
            sequence.Append(engine::anim::Tween::Size(rect, {kSidebarWidth, static_cast<float>(step * k) + kSidebarClosed},
                                                      kSidebarStep));
            sequence.AppendCallback([frameRef, k] {
                if (engine::Node* f = frameRef.TryGet()) f->Child(static_cast<size_t>(k))->SetActive(false);
            });
        }
        // The column itself goes inactive only after its last child, since hiding it earlier would
        // cut the animation short on screen.
        sequence.AppendCallback([self, frameRef] {
            if (hallMgr* hall = self.TryGet()) hall->sidebarAnimation = false;
            if (engine::Node* f = frameRef.TryGet()) f->SetActive(false);
        });
        return;
    }
    // Children are hidden and the height reduced before the column is activated, so it never
    // flashes up fully open.
    for (int k = 0; k < n; ++k) frame.Child(static_cast<size_t>(k))->SetActive(false);
    rect.SetSize({kSidebarWidth, kSidebarClosed});
    frame.SetActive(true);
    // Mirrors the closing loop: the column grows, then the child that now has room appears. With
    // seven children the first target is 130 * 1 + 200 = 330.
    for (int i = 0; i < n; ++i) {
        sequence.Append(engine::anim::Tween::Size(
            rect, {kSidebarWidth, static_cast<float>(step * (i + 1)) + kSidebarClosed}, kSidebarStep));
        sequence.AppendCallback([frameRef, i] {
            if (engine::Node* f = frameRef.TryGet()) f->Child(static_cast<size_t>(i))->SetActive(true);
        });
    }
    engine::Ref<engine::ui::RectTransform> rectRef(&rect);
    // Makes up for the rounding in step: four children give 227 each, so the last tween stops at 4
    // * 227 + 200 = 1108 and this sets 1110.
    sequence.AppendCallback([self, rectRef] {
        if (hallMgr* hall = self.TryGet()) hall->sidebarAnimation = false;
        if (auto* r = rectRef.TryGet()) r->SetSize({kSidebarWidth, kSidebarOpen});
    });
}

// ---------------------------------------------------------------- per frame and pass-throughs

void hallMgr::Update(float /*dt*/) {
    engine::Node* cover = showAnim.TryGet();
    // The countdown waits until the cover has finished shrinking. A missing cover counts as not
    // ready too.
    if (!cover || cover->ActiveSelf()) return;
    if (hall_frameMenu* frame = hallFrame.TryGet()) frame->setHealthCountDown();
}

void hallMgr::OnApplicationPause(bool paused) {
    // Only the return to the foreground matters: coins and hearts may be out of date after time
    // away.
    if (paused) return;
    engine::Node* cover = showAnim.TryGet();
    if (!cover || cover->ActiveSelf()) return;
    if (hall_frameMenu* frame = hallFrame.TryGet()) {
        frame->UpdateCoin();
        frame->UpdateHealth();
    }
}

void hallMgr::UpdateCoin() {
    if (hall_frameMenu* frame = hallFrame.TryGet()) frame->UpdateCoin();
}

void hallMgr::UpdateHealth() {
    if (hall_frameMenu* frame = hallFrame.TryGet()) frame->UpdateHealth();
}

void hallMgr::UpdateBag() {
    if (auto* bag = ComponentOf<hall_bagMenu>(bagMenu)) bag->getAllProp();
}

void hallMgr::updataRank() {
    if (auto* rank = ComponentOf<hall_rankMenu>(rankMenu)) rank->sendRankData();
}

void hallMgr::updataRankChallenge(int num) {
    if (auto* rank = ComponentOf<hall_rankMenu>(rankMenu)) rank->updataRankChallenge(num);
}

void hallMgr::registerUserData(const Hall_Net::Set_User_Data& data) {
    if (auto* user = ComponentOf<hall_userMenu>(userMenu)) user->setUser(data);
}

// Refreshes the player's marker on the level pages. The map, its "smallLevel" child or the list
// component may be absent, and then the call does nothing.
void hallMgr::setUserImage(const Hall_Net::Set_User_Data& data) {
    engine::Node* map = bigLevelMenu.TryGet();
    engine::Node* pages = map ? map->Find("smallLevel") : nullptr;
    if (auto* list = pages ? pages->GetComponent<hall_loopList>() : nullptr) list->setUserImage(data);
}
