/*
 * Builds the link-up board from a level file or a saved resume file, and keeps the tile nodes and
 * the occupancy grid in step. InitAllMap drives a rebuild: it clears the round's flags and
 * selection, lets BuildMap read the data and create the tiles, then resets the grid and opens the
 * cells of blank tiles before the judge checks the map. The grid and the level number are static,
 * so they outlive the component until Reset restores them.
 */
#include "tiles/linkup/MapManager.h"

#include "foundation/AnimationMgr.h"
#include "foundation/DataMgrScenes.h"
#include "foundation/Hall_DataMgr.h"
#include "foundation/LevelDataMgr.h"
#include "foundation/ResMgr.h"
#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Files.h"
#include "platform/services/Prefs.h"
#include "platform/ui/TemplateWiring.h"
#include "tiles/linkup/CountdownTimer.h"
#include "tiles/linkup/DrawLine.h"
#include "tiles/linkup/Fruit.h"
#include "tiles/linkup/JudgeLink.h"
#include "tiles/linkup/JudgeManager.h"
#include "tiles/shell/GameManager.h"
#include "tiles/shell/StarScoreAnimEvents.h"
#include "tiles/shell/UIManager.h"

#include <algorithm>

using Scripts::Base::Fruit;
using Scripts::GameManager;

// Rows run towards lower y, and each layer moves a tile 8 units towards lower x and higher y, so
// stacked tiles do not coincide. Cell (1, 1) lies at (-270, 370) on layer 0 and at (-286, 386) on
// layer 2.
engine::Vec3 MapManager::TilePosition(int x, int y, int h) {
    return {XMove * x + XMoveX - 8.0f * h, -YMove * y + YMoveY + 8.0f * h, 0};
}

// Agrees with TilePosition on layer 0 in x and y, but carries the constant Angle in z.
engine::Vec3 MapManager::CornerPosition(int x, int y) {
    return {XMove * x + XMoveX, -YMove * y + YMoveY, static_cast<float>(Angle)};
}

std::string MapManager::TileName(int x, int y, int h) {
    return "tile_" + std::to_string(x) + "_" + std::to_string(y) + "_" + std::to_string(h);
}

// The key starts with the user id, so each user has a separate flag.
std::string MapManager::FlagKey() { return Hall_DataMgr::GetUserID() + "Game_IsLoad"; }

void MapManager::Reset() {
    TestMap = Linkup::OccupancyGrid::Full();
    levelNum = 0;
}

engine::Node& MapManager::Maps() const { return engine::ui::NeedChild(GetNode(), "Maps"); }

std::vector<Fruit*> MapManager::Tiles() const {
    std::vector<Fruit*> out;
    for (engine::Node* child : Maps().Children()) {
        if (child->IsDestroying()) continue;
        if (auto* tile = child->GetComponent<Fruit>()) out.push_back(tile);
    }
    return out;
}

void MapManager::RemoveNow(engine::Node& tile) const {
    // Off the board at once: the removal itself waits for the frame's end.
    tile.SetActive(false);
    // Leaving the Maps node is what takes the tile out of its child list; until then MapEditorRoot
    // would still find it and save it.
    tile.SetParent(&engine::ui::NeedChild(GetNode(), "Recycle"));
    GetWorld().Destroy(tile);
}

void MapManager::Start() { InitAllMap(); }

void MapManager::InitAllMap() {
    if (auto* ui = Scripts::UIManager::Instance()) ui->HideBoardPanels();
    GameManager::IsPause = GameManager::IsOver = GameManager::IsSucccess = false;
    auto* judge = Scripts::JudgeManager::Instance();
    if (judge) judge->allScore = 0;
    StarScoreAnimEvents::isSuccess = false;
    auto* line = DrawLine::Instance();
    if (line) line->ResetBoard();
    // A selection may refer to a tile of the old board, so it is dropped before BuildMap removes
    // those tiles.
    if (auto* tap = GetWorld().FindComponent<JudgeLink>()) tap->ClearSelection();
    if (!BuildMap()) return;
    // ChangeMap resets the whole grid, so it has to run before CleanBlankSpace. The other way
    // round, the cells opened for blank tiles would be filled again.
    ChangeMap();
    CleanBlankSpace();
    if (judge) judge->CheckMap(-1, -1, -1, -1);
    if (line) line->CreatLine();
}

std::optional<Linkup::BoardFile> MapManager::ReadLevel(int gameLevel) {
    const auto text = engine::Resources::Get().LoadText(Linkup::LevelResourcePath(gameLevel));
    if (!text) {
        FailLevel("level file missing: " + Linkup::LevelResourcePath(gameLevel));
        return std::nullopt;
    }
    Linkup::ParseResult parsed = Linkup::ParseBoardFile(*text, '\r', false);
    if (!parsed.board) {
        FailLevel(Linkup::LevelResourcePath(gameLevel) + ": " + parsed.error);
        return std::nullopt;
    }
    return std::move(parsed.board);
}

// Needs both the flag and the file, then a successful parse, a level equal to levelNum and at
// least one tile. BuildMap therefore sets levelNum before calling this.
std::optional<Linkup::BoardFile> MapManager::ReadResume(const Linkup::BoardFile& level) {
    const bool flagged = engine::Prefs::Has(FlagKey()) && engine::Prefs::GetInt(FlagKey()) == 1;
    const bool present = engine::Files::DataExists(Linkup::kResumeFileName);
    if (GameManager::IsRestart) return std::nullopt;
    // The flag is shared with the other games, so only the file is ours to
    // judge: one without the flag is stale and goes.
    if (present && !flagged) engine::Files::DeleteData(Linkup::kResumeFileName);
    if (!present || !flagged) return std::nullopt;
    const auto text = engine::Files::ReadData(Linkup::kResumeFileName);
    Linkup::ParseResult parsed = Linkup::ParseBoardFile(text ? *text : "", '\n', true);
    std::string why = parsed.error;
    // A later check replaces the reason, so an empty board from another level is logged as holding
    // no tiles.
    if (parsed.board && parsed.board->level != levelNum) why = "it belongs to level " + std::to_string(parsed.board->level);
    if (parsed.board && parsed.board->tiles.empty()) why = "it holds no tiles";
    if (!why.empty()) {
        // A file that cannot be this level's board is dropped, never half-used.
        engine::Log::Warning("resume file ignored: " + why);
        Scripts::JudgeManager::DeleteFile();
        return std::nullopt;
    }
    Linkup::BoardFile board = std::move(*parsed.board);
    // The saved clock cannot exceed the level's own limit: on a 300-second level, 450 becomes 300
    // and -5 becomes 0.
    board.seconds = std::clamp(board.seconds, 0, level.seconds);
    return board;
}

// Each failure is logged, but failed_ stays set across rebuilds, so the toast and the move to the
// hall start only once for this component.
void MapManager::FailLevel(const std::string& why) {
    engine::Log::Error("link-up level not loaded: " + why);
    if (failed_) return;
    failed_ = true;
    GameManager::IsOver = true;
    AnimationMgr::ToastTip(nullptr, "关卡数据错误，请返回大厅");
    StartRoutine(DataMgrScenes::LoadScene("Hall"));
}

bool MapManager::BuildMap() {
    engine::Node& maps = Maps();
    for (engine::Node* child : maps.Children()) RemoveNow(*child);
    // Raised before any load can fail, so work tied to the old board is outdated even when no new
    // board appears.
    ++generation_;
    resumed_ = false;
    if (!LevelDataMgr::IsHaveLevel(LevelDataMgr::GetCurLevel())) {
        FailLevel("no current level");
        return false;
    }
    const LevelDataMgr::LevelData& level = LevelDataMgr::GetLevelData();
    levelNum = level.GameLevel;
    // The level file is read even when a resume file will replace it, because its seconds cap the
    // saved clock.
    std::optional<Linkup::BoardFile> board = ReadLevel(levelNum);
    GameManager::IsRestart = false;
    if (!board) return false;
    if (auto resume = ReadResume(*board)) {
        board = std::move(resume);
        resumed_ = true;
    }
    GameManager::IsRestart = false;
    engine::Log::Info("===========================关卡：" + std::to_string(levelNum) + "===========================");
    if (auto* clock = GetWorld().FindComponent<CountdownTimer>()) clock->SetLevelText(level.LevelText);
    if (auto* judge = Scripts::JudgeManager::Instance()) {
        // The thresholds come from whichever board was chosen, so a resumed game uses the ones
        // saved with it.
        judge->score1 = board->score1;
        judge->score2 = board->score2;
        judge->score3 = board->score3;
    }
    CountdownTimer::second = static_cast<float>(board->seconds);
    if (resumed_) {
        DrawLine::score = board->score;
        if (auto* line = DrawLine::Instance()) line->AddScore();
    }
    for (const Linkup::TileRow& row : board->tiles) CreateTile(row);
    return true;
}

// The kind picks the template, so kind 12 loads fruit_12. Kind 0 gets a node too, which
// CleanBlankSpace removes afterwards. A missing template throws, whereas an unreadable level file
// goes through FailLevel.
void MapManager::CreateTile(const Linkup::TileRow& row) {
    const std::string path = "SpeedLinkup/Prefabs/Fruit/fruit_" + std::to_string(row.kind);
    auto prefab = ResMgr::GetPrefab(path);
    if (!prefab) throw std::runtime_error("link-up: missing tile template " + path);
    engine::Node& node = GetWorld().Instantiate(*prefab, &Maps());
    auto& tile = node.AddComponent<Fruit>();
    tile.X = row.x;
    tile.Y = row.y;
    tile.H = row.layer;
    tile.Value = row.kind;
    node.SetName(TileName(row.x, row.y, row.layer));
    node.SetLocalPosition(TilePosition(row.x, row.y, row.layer));
}

void MapManager::ChangeMap() { TestMap = Linkup::OccupancyGrid::Full(); }

// Value 0 marks a gap in the board: its cell is cleared in the grid and its node removed, so it is
// neither a tile nor an obstacle.
void MapManager::CleanBlankSpace() {
    for (engine::Node* child : Maps().Children()) {
        auto* tile = child->GetComponent<Fruit>();
        if (!tile || tile->Value != 0) continue;
        TestMap.Clear(tile->X, tile->Y);
        RemoveNow(*child);
    }
}
