/*
 * Judges the whole board after each removal. CheckMap wins the level if no tile is left, shows a
 * hint if a pair can be linked, and otherwise calls Reshuffle, which deals new cells and falls
 * back on PlaceSideBySide. The tiles' X, Y and H and the occupancy grid MapManager::TestMap must
 * agree: Move changes only the tile, so code that moves a tile to another cell must also update
 * the grid.
 */
#include "tiles/linkup/JudgeManager.h"

#include "platform/anim/Tween.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/services/Files.h"
#include "platform/services/Prefs.h"
#include "tiles/LinkupLevelFile.h"
#include "tiles/linkup/CountdownTimer.h"
#include "tiles/linkup/DrawLine.h"
#include "tiles/linkup/Fruit.h"
#include "tiles/linkup/JudgeLink.h"
#include "tiles/linkup/MapManager.h"
#include "tiles/linkup/PropManager.h"
#include "tiles/shell/AudioManager.h"
#include "tiles/shell/GameManager.h"
#include "tiles/shell/UIManager.h"

#include <map>

namespace Scripts {

using Base::Fruit;

JudgeManager* JudgeManager::Instance() {
    if (!engine::World::HasCurrent()) return nullptr;
    return engine::World::Current().FindComponent<JudgeManager>();
}

// Keeps one spot per tile in the same order, so an index found in the spots also serves for the
// tiles, as CheckMap does with the pair.
std::vector<Linkup::TileSpot> JudgeManager::Spots(const std::vector<Fruit*>& tiles) {
    std::vector<Linkup::TileSpot> out;
    out.reserve(tiles.size());
    for (const Fruit* t : tiles) out.push_back({t->X, t->Y, t->H, t->Value});
    return out;
}

bool JudgeManager::IsLink(int x1, int y1, int x2, int y2) const {
    return Linkup::FindLink(MapManager::TestMap, {x1, y1}, {x2, y2}, Linkup::kScanRules(forceCount > 0)).has_value();
}

bool JudgeManager::IsTopBlock(const Fruit& tile, const std::vector<Fruit*>& tiles) {
    for (const Fruit* other : tiles) {
        // The strict comparison lets the list contain the tile itself.
        if (other->X == tile.X && other->Y == tile.Y && other->H > tile.H) return false;
    }
    return true;
}

bool JudgeManager::CheckMap(int, int, int, int) {
    auto* map = GetWorld().FindComponent<MapManager>();
    if (!map) return false;
    const std::vector<Fruit*> tiles = map->Tiles();
    if (!tiles.empty()) {
        const auto pair = Linkup::FindLinkablePair(MapManager::TestMap, Spots(tiles), Linkup::kScanRules(forceCount > 0));
        if (pair) {
            // The pair is stored and shaken only while hints are left; the scan itself is needed
            // either way to tell a dead board.
            if (tipsCount > 0) {
                trans1 = tiles[pair->first];
                trans2 = tiles[pair->second];
                OnAnimition(true);
            }
            engine::Log::Info("不是死局，游戏继续");
            return false;
        }
        engine::Log::Info("死局，洗牌 + " + std::to_string(tiles.size()));
        Reshuffle();
        return false;
    }
    // The clock may have ended the level while the last pair was being
    // removed: the first outcome stands.
    if (GameManager::IsOver) return false;
    // The resume file goes first, and IsOver is set before the panels open, which also keeps
    // JudgeLink from saving the cleared board.
    DeleteFile();
    engine::Log::Info("游戏结束，恭喜过关");
    GameManager::IsSucccess = true;
    GameManager::IsOver = true;
    Settlement();
    if (auto* audio = GetWorld().FindComponent<AudioManager>()) audio->playAudioClip(AudioManager::AudioType::GameSuccess);
    if (auto* ui = UIManager::Instance()) ui->GameOverPost();
    return true;
}

void JudgeManager::Reshuffle() {
    auto* map = GetWorld().FindComponent<MapManager>();
    if (!map) return;
    // The tiles are about to change cells, so the coordinates of a first tap would no longer hold.
    if (auto* judge = GetWorld().FindComponent<JudgeLink>()) judge->ClearSelection();
    // Each round deals all tiles afresh and stops at the first board with a linkable pair. After 8
    // dead rounds the pair is placed by hand.
    for (int round = 0; round < kMaxReshuffles; ++round) {
        ClearCards();
        ShuffleCards();
        if (Linkup::FindLinkablePair(MapManager::TestMap, Spots(map->Tiles()), Linkup::kScanRules(forceCount > 0))) return;
    }
    if (!PlaceSideBySide()) engine::Log::Info("no kind has two tiles left; the board stays as it is");
}

void JudgeManager::Move(Fruit& tile, int x, int y, int h) const {
    tile.X = x;
    tile.Y = y;
    tile.H = h;
    const engine::Vec3 depth = tile.GetNode().LocalPosition();
    engine::Vec3 p = MapManager::TilePosition(x, y, h);
    // Only x and y come from the new cell; the tile keeps its own depth.
    p.z = depth.z;
    tile.GetNode().SetLocalPosition(p);
    tile.GetNode().SetName(MapManager::TileName(x, y, h));
}

// Swaps layers with the top tile of the same cell: a tile on layer 0 under a top on layer 2 goes
// to 2 and the other to 0. The cell stays occupied, so the grid needs no change. A tile already on
// top is left alone.
void JudgeManager::Raise(Fruit& tile, const std::vector<Fruit*>& tiles) const {
    for (Fruit* o : tiles) {
        if (o != &tile && o->X == tile.X && o->Y == tile.Y && o->H > tile.H && IsTopBlock(*o, tiles)) {
            const int h = tile.H;
            Move(tile, o->X, o->Y, o->H);
            Move(*o, o->X, o->Y, h);
            return;
        }
    }
}

bool JudgeManager::PlaceSideBySide() {
    auto* map = GetWorld().FindComponent<MapManager>();
    const std::vector<Fruit*> tiles = map->Tiles();
    std::map<int, std::vector<Fruit*>> byKind;
    for (Fruit* t : tiles) byKind[t->Value].push_back(t);
    // The map is sorted, so the lowest kind with two tiles is tried first.
    for (auto& [kind, list] : byKind) {
        if (list.size() < 2) continue;
        Fruit& a = *list[0];
        Fruit& b = *list[1];
        Raise(a, tiles);
        // b goes beside a: onto a neighbouring cell's top (swapping with the
        // tile there) or onto an empty neighbour.
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int nx = a.X + dx, ny = a.Y + dy;
            if (!Linkup::IsInner({nx, ny})) continue;
            Fruit* there = nullptr;
            for (Fruit* o : tiles) {
                if (o != &a && o->X == nx && o->Y == ny && IsTopBlock(*o, tiles)) there = o;
            }
            // The wanted tile is already on top of the neighbouring cell, so the pair is side by
            // side without a move.
            if (there == &b) return true;
            // Saved first because Move overwrites the tile's cell and layer, and the swapped tile
            // or the grid still needs the old ones.
            const int bx = b.X, by = b.Y, bh = b.H;
            if (there) {
                Move(b, there->X, there->Y, there->H);
                // Both cells keep their number of tiles in this swap, so the grid stays right.
                Move(*there, bx, by, bh);
            } else {
                Move(b, nx, ny, 0);
                MapManager::TestMap.Set(nx, ny, 1);
                bool left = false;
                for (Fruit* o : tiles) left = left || (o != &b && o->X == bx && o->Y == by);
                // The old cell is cleared only if no other tile of its stack remains there.
                if (!left) MapManager::TestMap.Clear(bx, by);
            }
            engine::Log::Info("洗牌后仍是死局，放一对相邻的牌");
            return true;
        }
    }
    return false;
}

void JudgeManager::ClearCards() {
    auto* map = GetWorld().FindComponent<MapManager>();
    for (Fruit* t : map->Tiles()) {
        MapManager::TestMap.Clear(t->X, t->Y);
        // Cell (0,0) lies outside the range ShuffleCards deals to, so tiles still waiting for a
        // place do not count in NewLayer.
        t->X = t->Y = t->H = 0;
    }
}

int JudgeManager::NewLayer(int x, int y) const {
    // Starting at -1 gives layer 0 for an empty cell; a cell whose highest tile is on 2 gives 3.
    int layer = -1;
    for (const Fruit* t : GetWorld().FindComponent<MapManager>()->Tiles()) {
        if (t->X == x && t->Y == y && t->H > layer) layer = t->H;
    }
    return layer + 1;
}

void JudgeManager::ShuffleCards() {
    for (Fruit* t : GetWorld().FindComponent<MapManager>()->Tiles()) {
        const int y = engine::Random::Range(1, MapManager::RowNum + 1);
        const int x = engine::Random::Range(1, MapManager::ColumNum + 1);
        // Several tiles may draw the same cell; each then goes on top of those dealt before it,
        // which is how new stacks form.
        Move(*t, x, y, NewLayer(x, y));
        MapManager::TestMap.Set(x, y, 1);
    }
}

void JudgeManager::OnAnimition(bool play) {
    if (play) {
        for (auto* ref : {&trans1, &trans2}) {
            if (Fruit* t = ref->TryGet()) {
                engine::anim::Tween::ShakeScale(t->GetNode(), 6.0f, 0.15f, 2, 20.0f, true)
                    .SetLoops(-1, engine::anim::LoopType::Yoyo)
                    .SetTarget(t->GetNode());
            }
        }
        return;
    }
    if (auto* props = GetWorld().FindComponent<PropManager>()) props->HidePropMsgPanel(true);
    for (auto* ref : {&trans1, &trans2}) {
        if (Fruit* t = ref->TryGet()) {
            engine::anim::KillTweensOf(t->GetNode());
            // A tween killed halfway would leave the tile at an odd size, so the scale is put
            // back.
            t->GetNode().SetLocalScale({1, 1, 1});
        }
    }
}

void JudgeManager::Settlement() {
    // Counts whole seconds only: a score of 500 with 12.7 seconds left gives 500 + 20 * 12 = 740.
    // The clock can end slightly below zero, which counts as 0.
    const int left = CountdownTimer::second > 0.0f ? static_cast<int>(CountdownTimer::second) : 0;
    allScore = DrawLine::score + DrawLine::standard * left;
    engine::Log::Info("总得分：" + std::to_string(allScore));
    if (auto* ui = UIManager::Instance()) ui->ShowSettlementPanel();
}

void JudgeManager::DeleteFile() {
    if (engine::Files::DataExists(Linkup::kResumeFileName)) {
        engine::Files::DeleteData(Linkup::kResumeFileName);
        engine::Log::Info("删除文件");
    }
    // The flag is cleared even when there was no file to delete.
    engine::Prefs::SetInt(MapManager::FlagKey(), 0);
}

}  // namespace Scripts
