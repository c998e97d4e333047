/*
 * Builds the match-3 scene and joins its parts. Register lays out the canvases and audio nodes,
 * and Start then makes the settings menu, the end menu, the board and the prop bar. The parts talk
 * through callbacks: the board reports its end and asks for the prop selection to close, and the
 * settings menu lets the board run again. The component holds its parts as engine::Ref, so they
 * are looked up at the moment of use and a call with no board does nothing. The order in Start
 * counts, because the prop bar takes its place from the settings menu.
 */
#include "match3/eliminate_game.h"

#include "foundation/DataMgr.h"
#include "foundation/LevelDataMgr.h"
#include "foundation/MusicMgr.h"
#include "foundation/Net.h"
#include "foundation/NetMgr.h"
#include "foundation/Reply.h"
#include "match3/Eliminate_DataMgr.h"
#include "match3/Eliminate_GameData.h"
#include "match3/Eliminate_LevelMgr.h"
#include "match3/Eliminate_MenuMgr.h"
#include "match3/Eliminate_Net.h"
#include "match3/eliminate_endMenu.h"
#include "match3/eliminate_menu.h"
#include "platform/assets/Resources.h"
#include "platform/core/World.h"
#include "platform/services/AudioSource.h"
#include "platform/services/HttpForm.h"
#include "platform/ui/Image.h"
#include "platform/ui/TemplateWiring.h"

#include <stdexcept>

namespace {

// Turns a null result into an exception that names the path, so callers use the reference without
// a test. A null parent is allowed: both canvases are made that way.
engine::Node& NeedTemplate(engine::World& world, const char* path, engine::Node* parent) {
    engine::Node* node = engine::InstantiateTemplate(world, path, parent);
    if (!node) throw std::runtime_error(std::string("match-3: missing template ") + path);
    return *node;
}

// Gives null both when the path finds no node and when the node has no AudioSource.
engine::AudioSource* SourceAt(const char* path) {
    engine::Node* node = engine::Find(path);
    return node ? node->GetComponent<engine::AudioSource>() : nullptr;
}

}  // namespace

// Hands the world a builder for the scene. The component is added last, when the canvas and the
// audio nodes already bear the names that Start looks up.
void eliminate_game::Register(engine::World& world) {
    world.RegisterScene(kSceneName, [](engine::World& w) {
        engine::Node& canvas = NeedTemplate(w, kCanvasTemplate, nullptr);
        canvas.SetName("Canvas");
        NeedTemplate(w, kTopCanvasTemplate, nullptr).SetName("TopCanvas");
        engine::Node& music = w.CreateRoot("MusicSource");
        music.AddComponent<engine::AudioSource>().SetLoop(true);
        music.AddChild("SoundSource").AddComponent<engine::AudioSource>();
        music.AddChild("HumanSource").AddComponent<engine::AudioSource>();
        canvas.AddComponent<eliminate_game>();
    });
}

void eliminate_game::Awake() { DataMgr::ClearRes(); }

void eliminate_game::Start() {
    Eliminate_DataMgr::startLoadCSV();
    MusicMgr::SetAudioSource(SourceAt("MusicSource"), SourceAt("MusicSource/SoundSource"),
                             SourceAt("MusicSource/HumanSource"));
    MusicMgr::PlayMusic("Eliminate/Music/BGM/match3_game_BGM");
    engine::Node* top = engine::Find("TopCanvas");
    // Without a TopCanvas the menus hang on this component's own node. The last line of Start
    // compares the two, so that judgeISIpad does not run twice on one node.
    topCanvas_ = top ? top : &GetNode();
    engine::Node& set = NeedTemplate(GetWorld(), eliminate_setMenu::kTemplate, topCanvas_.TryGet());
    setMenu_ = &set.AddComponent<eliminate_setMenu>();
    engine::Ref<eliminate_game> ref(this);
    // The board runs again at once, while the menu still animates out.
    setMenu_->setButtonEvent([ref] {
        eliminate_game* game = ref.TryGet();
        if (eliminate_menu* board = game ? game->board_.TryGet() : nullptr) board->isPause = false;
    });
    engine::Node& end = NeedTemplate(GetWorld(), eliminate_endMenu::kTemplate, topCanvas_.TryGet());
    endMenu_ = &end.AddComponent<eliminate_endMenu>();

    // The hall's current level wins if LevelDataMgr has it; otherwise the level number already in
    // Eliminate_GameData is used.
    const int level = LevelDataMgr::IsHaveLevel(LevelDataMgr::GetCurLevel()) ? LevelDataMgr::GetLevelData().GameLevel
                                                                             : Eliminate_GameData::CurLevel;
    // A level that does not read has toasted and is on its way back to the hall.
    eliminate_menu* board = Eliminate_LevelMgr::StartLevel(GetNode(), level);
    // With no board, the prop bar and the pause button are left out, while the background and the
    // catalogue request still go ahead.
    if (board) {
        board->GetNode().SetLocalPosition({0.0f, eliminate_menu::kScreenOffsetY, 0.0f});
        engine::Ref<eliminate_game> self(this);
        board->gameEnd = [self](bool isWin) {
            if (eliminate_game* game = self.TryGet()) game->gameEnd(isWin);
        };
        // Must be set before bindPause, which uses board_ without a test.
        board_ = board;
        createPropMenu(*board);
        bindPause();
    }
    engine::Node* bgNode = GetNode().Find("BG");
    if (auto* bg = bgNode ? bgNode->GetComponent<engine::ui::Image>() : nullptr)
        bg->SetSprite(Eliminate_DataMgr::GetEliminateBG("Background_mohu"));
    setPropList();
    DataMgr::judgeISIpad(&GetNode());
    if (topCanvas_.TryGet() != &GetNode()) DataMgr::judgeISIpad(topCanvas_.TryGet());
}

void eliminate_game::bindPause() {
    engine::ui::OnClick(engine::ui::NeedChild(board_->GetNode(), "topFrame/pauseBtn"), *this, [this] {
        eliminate_menu* board = board_.TryGet();
        eliminate_setMenu* set = setMenu_.TryGet();
        // A board that is already paused, for example by a shuffle, must not open the settings:
        // closing them clears isPause and would release the board too early.
        if (!board || !set || board->isWinTime > 0.0f || board->isPause) return;
        set->openSetMenu();
        board->isPause = true;
    });
}

void eliminate_game::gameEnd(bool isWin) {
    eliminate_menu* board = board_.TryGet();
    eliminate_endMenu* end = endMenu_.TryGet();
    if (!board || !end) return;
    // The tutorial's overlay sits above the menus: it goes when the level ends.
    board->MenuMgr->hideNovice();
    end->openEnd(isWin, board->MenuMgr->getScoreStar(), board->MenuMgr->score);
}

// Zero means either no steps left or no board.
int eliminate_game::getStep() const {
    eliminate_menu* board = board_.TryGet();
    return board ? board->MenuMgr->numberOfSteps : 0;
}

void eliminate_game::addSteps(int num) {
    if (eliminate_menu* board = board_.TryGet()) board->MenuMgr->addSteps(num);
}

void eliminate_game::createPropMenu(eliminate_menu& board) {
    engine::Node& bar = NeedTemplate(GetWorld(), eliminate_propMenu::kTemplate, topCanvas_.TryGet());
    // Under the settings and end menus, which were made before it.
    if (eliminate_setMenu* set = setMenu_.TryGet()) bar.SetSiblingIndex(set->GetNode().SiblingIndex());
    eliminate_propMenu& menu = bar.AddComponent<eliminate_propMenu>();
    menu.MainMenu = &board;
    propMenu_ = &menu;
    engine::Ref<eliminate_game> self(this);
    // Called by the board when a prop is used or dropped; it passes through this component to the
    // bar.
    board.cancalProp = [self] {
        if (eliminate_game* game = self.TryGet()) game->cancalProp();
    };
}

void eliminate_game::cancalProp() {
    if (eliminate_propMenu* bar = propMenu_.TryGet()) bar->cancalProp();
}

// `done` runs before the reply is read, so it signals that an answer came, not that the list is
// filled. PropList is replaced only by a reply that reads and passes IsNoError; otherwise the
// former list stands. The handler captures no component, so it does not depend on the scene still
// being there.
void eliminate_game::setPropList(std::function<void()> done) {
    engine::HttpForm form;
    form.Add("game_id", std::to_string(eliminate_endMenu::kGameId));
    Quon::Kesh::Net::Post("/app/game/get_items", std::move(form), [done = std::move(done)](const std::string& reply) {
        if (done) done();
        auto read = NetMgr::CallBack::Read<Hall_Net::Reply<Eliminate_Net::Eliminate_Prop_List>>(reply);
        if (read && NetMgr::CallBack::IsNoError(*read)) Eliminate_Net::PropList = read->data.items;
    });
}

eliminate_menu* eliminate_game::board() const { return board_.TryGet(); }
