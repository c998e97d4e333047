/*
 * Turns taps into links and removes the linked pairs. Tap stores the first tile, then the second,
 * and IsSame decides whether they match; IsLink looks for a path and starts the Destory routine.
 * IsCleaning blocks taps until that routine has removed the pair and had the board checked. The
 * routine compares the map's generation after each wait, so it does not touch a board rebuilt in
 * the meantime.
 */
#include "tiles/linkup/JudgeLink.h"

#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "tiles/LinkJudge.h"
#include "tiles/linkup/DrawLine.h"
#include "tiles/linkup/Fruit.h"
#include "tiles/linkup/JudgeManager.h"
#include "tiles/linkup/MapEditorRoot.h"
#include "tiles/linkup/MapManager.h"
#include "tiles/shell/AudioManager.h"
#include "tiles/shell/GameManager.h"

using Scripts::Base::Fruit;
using Scripts::GameManager;
using Scripts::JudgeManager;

namespace {

void Tint(Fruit* tile, engine::Color colour) {
    if (!tile) return;
    if (auto* image = tile->GetNode().GetComponent<engine::ui::Image>()) image->SetColor(colour);
}

void PlaySound(engine::World& world, AudioManager::AudioType type) {
    if (auto* audio = world.FindComponent<AudioManager>()) audio->playAudioClip(type);
}

}  // namespace

void JudgeLink::Tap(Fruit& tile) {
    if (GameManager::IsPause || GameManager::IsOver || IsCleaning) return;
    auto* map = GetWorld().FindComponent<MapManager>();
    if (!map || !tile.GetNode().ActiveInHierarchy() || tile.Value == 0) return;
    // Only the top tile of a cell can be chosen; a covered one is ignored and an earlier selection
    // stays.
    if (!JudgeManager::IsTopBlock(tile, map->Tiles())) return;
    if (!Select) {
        PlaySound(GetWorld(), AudioManager::AudioType::AudioSelect);
        G1 = &tile;
        Tint(&tile, kSelectTint);
        X1 = tile.X;
        Y1 = tile.Y;
        Value1 = tile.Value;
        Select = true;
        return;
    }
    G2 = &tile;
    Tint(G1.TryGet(), {1, 1, 1, 1});
    X2 = tile.X;
    Y2 = tile.Y;
    Value2 = tile.Value;
    // The second tap ends the selection whatever the outcome, so after a mismatch the next tap is
    // a first one again.
    Select = false;
    IsSame();
}

void JudgeLink::IsSame() {
    Fruit* first = G1.TryGet();
    // Tapping the same tile twice fails this test and so just drops the selection.
    Fruit* second = G2.TryGet();
    const bool other = first && second && first != second &&
                       first->GetNode().LocalPosition() != second->GetNode().LocalPosition();
    if (Value1 == Value2 && other) {
        if (IsLink(X1, Y1, X2, Y2)) {
            IsCleaning = true;
            PlaySound(GetWorld(), AudioManager::AudioType::LinkupSuccess);
        }
        return;
    }
    Forget();
}

void JudgeLink::Forget() { X1 = X2 = Y1 = Y2 = Value1 = Value2 = 0; }

void JudgeLink::ClearSelection() {
    Tint(G1.TryGet(), {1, 1, 1, 1});
    G1 = nullptr;
    Select = false;
    Forget();
}

// More than a query: on success it starts the removal, which takes the tiles from G1 and G2 and
// not from the coordinates, so both must be set beforehand.
bool JudgeLink::IsLink(int x1, int y1, int x2, int y2) {
    auto* judge = JudgeManager::Instance();
    auto* map = GetWorld().FindComponent<MapManager>();
    if (!judge || !map) return false;
    const auto path = Linkup::FindLink(MapManager::TestMap, {x1, y1}, {x2, y2}, Linkup::kTapRules(judge->forceCount > 0));
    if (!path) return false;
    LinkType = static_cast<int>(path->type);
    // Z1 takes the corner near the second tile and Z2 the one near the first, the order
    // DrawLinkLine expects. With near1 (3,1) and near2 (3,5), Z1 comes from (3,5) and Z2 from
    // (3,1). A single turn fills Z1 only.
    Z1 = path->type == Linkup::LinkType::Straight ? engine::Vec3{} : MapManager::CornerPosition(path->near2.x, path->near2.y);
    Z2 = path->type == Linkup::LinkType::TwoTurns ? MapManager::CornerPosition(path->near1.x, path->near1.y) : engine::Vec3{};
    StartRoutine(Destory(x1, y1, x2, y2, map->Generation()));
    return true;
}

bool JudgeLink::HasLinkMap(int x, int y) const {
    auto* map = GetWorld().FindComponent<MapManager>();
    if (!map) return false;
    for (const Fruit* t : map->Tiles()) {
        if (t->X == x && t->Y == y) return true;
    }
    return false;
}

engine::Routine JudgeLink::Destory(int x1, int y1, int x2, int y2, int generation) {
    auto* judge = JudgeManager::Instance();
    // Spent before CheckMap runs, so the board is scanned with what is left of the count.
    if (judge->forceCount > 0) judge->forceCount -= 1;
    if (judge->tipsCount > 0) judge->tipsCount -= 1;
    judge->OnAnimition(false);
    if (auto* line = DrawLine::Instance()) line->DrawLinkLine(G1.TryGet(), G2.TryGet(), LinkType, Z1, Z2);
    co_await engine::Seconds{0.2f};
    auto* map = GetWorld().FindComponent<MapManager>();
    // A restart during the wait rebuilt the board: this pair is gone already.
    if (!map || map->Generation() != generation) {
        IsCleaning = false;
        co_return;
    }
    for (auto* ref : {&G1, &G2}) {
        if (Fruit* t = ref->TryGet()) map->RemoveNow(t->GetNode());
    }
    // A cell stays occupied while a tile of any layer remains there, so it is cleared only after
    // its last tile has gone. The removal has to come before these scans.
    if (!HasLinkMap(x1, y1)) MapManager::TestMap.Clear(x1, y1);
    if (!HasLinkMap(x2, y2)) MapManager::TestMap.Clear(x2, y2);
    judge = JudgeManager::Instance();
    if (judge) judge->CheckMap(x1, y1, x2, y2);
    Value1 = Value2 = 0;
    IsCleaning = false;
    // One frame on, so the file holds this link's points too (they are
    // added at the same moment by the line's own routine).
    co_await engine::NextFrame{};
    map = GetWorld().FindComponent<MapManager>();
    // A won level has just had its resume file deleted by CheckMap; exporting now would bring it
    // back.
    if (!GameManager::IsOver && map && map->Generation() == generation) {
        if (auto* root = map->Maps().GetComponent<MapEditorRoot>()) root->ExportMapToFile();
    }
}
