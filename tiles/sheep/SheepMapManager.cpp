/*
 * Builds a board from the current level and reports which cards are still on it. BuildMap clears
 * the old cards and the shared game flags, reads the level file, deals a kind to every row and
 * creates the cards, then slides the board in while the bar holds taps. A missing or unreadable
 * level goes through FailLevel, which ends the game and loads the hall. The bar asks CardsOnBoard
 * whether the level is won.
 */
#include "tiles/sheep/SheepMapManager.h"

#include "foundation/AnimationMgr.h"
#include "foundation/DataMgrScenes.h"
#include "foundation/LevelDataMgr.h"
#include "foundation/ResMgr.h"
#include "platform/anim/Tween.h"
#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/ui/TemplateWiring.h"
#include "tiles/SheepSolver.h"
#include "tiles/linkup/JudgeManager.h"
#include "tiles/sheep/Card.h"
#include "tiles/sheep/JudgeCollection.h"
#include "tiles/sheep/ScoreBarManager.h"
#include "tiles/shell/GameManager.h"
#include "tiles/shell/StarScoreAnimEvents.h"
#include "tiles/shell/UIManager.h"

#include <algorithm>
#include <numeric>

using Scripts::GameManager;

std::vector<std::string> SheepMapManager::DefaultTemplates() {
    std::vector<std::string> out;
    // The loop includes kMaxKind and starts at 0, so a template's index equals its kind.
    for (int kind = 0; kind <= Sheep::kMaxKind; ++kind) out.push_back("Sheep/Prefabs/Card/card_" + std::to_string(kind));
    return out;
}

void SheepMapManager::Reset() {
    typeArr.clear();
    levelNum = 0;
}

namespace {
engine::Ref<SheepMapManager> instance;
}

SheepMapManager* SheepMapManager::Instance() { return instance.TryGet(); }

void SheepMapManager::Awake() {
    instance = this;
    if (cardTemplates.empty()) cardTemplates = DefaultTemplates();
}

void SheepMapManager::Start() { BuildMap(); }

engine::Node& SheepMapManager::Board() const { return engine::ui::NeedChild(GetNode(), "Board"); }

std::vector<Card*> SheepMapManager::Cards() const {
    std::vector<Card*> out;
    for (engine::Node* child : Board().Children()) {
        // A card being destroyed can still be listed as a child; counting it would keep a cleared
        // board from reading as empty.
        if (child->IsDestroying()) continue;
        if (auto* card = child->GetComponent<Card>()) out.push_back(card);
    }
    return out;
}

int SheepMapManager::CardsOnBoard() const { return static_cast<int>(Cards().size()); }

std::vector<int> SheepMapManager::GenerateUniqueRandom(int minValue, int maxValue, int n) {
    // minValue is 1 at every call: index 0 is never drawn.
    (void)minValue;
    const int t = std::max(maxValue + 1, 1);
    std::vector<int> a(static_cast<size_t>(t));
    std::iota(a.begin(), a.end(), 0);
    int m = t - 1;
    n = std::clamp(n, 0, m);
    std::mt19937 rng = engine::Random::MakeClockSeeded();
    std::vector<int> out;
    for (int i = 0; i < n; ++i) {
        // Draws without repeats by shrinking the array: the entry at m moves into the drawn slot,
        // then m drops by one. With maxValue 5, drawing j = 2 yields 2 and leaves 0 1 5 3 4, so a
        // second j = 2 yields 5. The m <= 1 case avoids an empty range for the distribution, and
        // the clamp on n keeps m at 1 or more in every round.
        const int j = m <= 1 ? 1 : std::uniform_int_distribution<int>(1, m - 1)(rng);
        out.push_back(a[static_cast<size_t>(j)]);
        a[static_cast<size_t>(j)] = a[static_cast<size_t>(m)];
        --m;
    }
    return out;
}

std::optional<Sheep::LevelFile> SheepMapManager::ReadLevel(int gameLevel) {
    const std::string path = Sheep::LevelResourcePath(gameLevel);
    const auto text = engine::Resources::Get().LoadText(path);
    if (!text) {
        FailLevel("level file missing: " + path);
        return std::nullopt;
    }
    Sheep::ParseResult parsed = Sheep::ParseLevelFile(*text);
    if (!parsed.level) {
        FailLevel(path + ": " + parsed.error);
        return std::nullopt;
    }
    return std::move(parsed.level);
}

void SheepMapManager::FailLevel(const std::string& why) {
    engine::Log::Error("tile-stack level not loaded: " + why);
    // The toast and the scene load happen once per component; further failures are only logged.
    if (failed_) return;
    failed_ = true;
    GameManager::IsOver = true;
    AnimationMgr::ToastTip(nullptr, "关卡数据错误，请返回大厅");
    StartRoutine(DataMgrScenes::LoadScene("Hall"));
}

std::vector<int> SheepMapManager::Deal(const Sheep::LevelFile& level) const {
    // Picks how many kinds this deal uses from typeArr, which BuildMap has to fill first.
    const int n = typeArr[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(typeArr.size())))];
    const std::vector<int> kinds = GenerateUniqueRandom(1, static_cast<int>(cardTemplates.size()) - 1, n);
    return Sheep::DealDeck(static_cast<int>(level.cards.size()), kinds,
                           [](int lo, int hi) { return engine::Random::Range(lo, hi); });
}

void SheepMapManager::BuildMap() {
    engine::Node& board = Board();
    for (engine::Node* child : board.Children()) {
        // Hides the old cards at once, without waiting for their destruction to take effect.
        child->SetActive(false);
        GetWorld().Destroy(*child);
    }
    if (auto* ui = Scripts::UIManager::Instance()) ui->HideBoardPanels();
    if (auto* judge = Scripts::JudgeManager::Instance()) judge->allScore = 0;
    StarScoreAnimEvents::isSuccess = false;
    if (auto* score = ScoreBarManager::Instance()) score->ResetBoard();
    // Must come before the level checks: FailLevel sets IsOver, and clearing it later would undo
    // that.
    GameManager::IsOver = GameManager::IsSucccess = GameManager::IsPause = false;
    if (!LevelDataMgr::IsHaveLevel(LevelDataMgr::GetCurLevel())) {
        FailLevel("no current level");
        return;
    }
    const LevelDataMgr::LevelData& current = LevelDataMgr::GetLevelData();
    levelNum = current.GameLevel;
    if (auto* score = ScoreBarManager::Instance()) score->SetLevelText(current.LevelText);
    const std::optional<Sheep::LevelFile> level = ReadLevel(levelNum);
    GameManager::IsRestart = false;
    if (!level) return;
    if (auto* judge = Scripts::JudgeManager::Instance()) {
        judge->score1 = level->score1;
        judge->score2 = level->score2;
        judge->score3 = level->score3;
    }
    typeArr.assign(level->typeArr.begin(), level->typeArr.end());
    const std::vector<int> deck = Deal(*level);
    // Lower layers first, so higher cards draw over them.
    std::vector<size_t> order(level->cards.size());
    // Sorts indices instead of rows, so j still names both the file row and its entry in the deck.
    // Layers 2 0 0 give the order 1 2 0, and the stable sort keeps file order within a layer.
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return level->cards[a].layer < level->cards[b].layer; });
    for (size_t j : order) CreateCard(level->cards[j], j, deck[j]);
    board.SetLocalPosition({board.LocalPosition().x, kStartY, board.LocalPosition().z});
    engine::anim::Tween::LocalMoveY(board, kBoardY, kSlide).SetTarget(board);
    // Taps wait exactly as long as the slide lasts, so no card is taken from a moving board.
    if (auto* bar = JudgeCollection::Instance()) bar->HoldTaps(kSlide);
}

void SheepMapManager::CreateCard(const Sheep::CardRow& row, size_t index, int kind) {
    // The kind picks the template here and becomes Value below, which is what the bar compares to
    // find a triple. A kind beyond the templates makes at() throw.
    const std::string& path = cardTemplates.at(static_cast<size_t>(kind));
    auto prefab = ResMgr::GetPrefab(path);
    if (!prefab) throw std::runtime_error("tile-stack: missing card template " + path);
    engine::Node& node = GetWorld().Instantiate(*prefab, &Board());
    node.SetName(CardName(index));
    node.SetTag(Card::kTag);
    auto& card = node.AddComponent<Card>();
    card.X = row.x;
    card.Y = row.y;
    card.H = row.layer;
    card.Value = kind;
    node.SetLocalPosition({row.px, row.py, row.pz});
}
