#pragma once
// Every sheet of art the system loads. Each writes its atlases and loose
// sprites through the writer; they share nothing, so they may run in parallel.

#include "tools/artgen/AssetWriter.h"

#include <vector>

namespace artgen {

struct Sheet {
    const char* name;
    void (*build)(AssetWriter& out);
};

const std::vector<Sheet>& AllSheets();

void BuildItemSheet(AssetWriter& out);        // Sprite/SpriteAtlas/ItemPacker
void BuildFaceSheet(AssetWriter& out);        // Sprite/SpriteAtlas/FacePacker
void BuildRankSheet(AssetWriter& out);        // Hall/SpriteAtlas/RankPacker
void BuildUiSheet(AssetWriter& out);          // Common/SpriteAtlas/UIPacker
void BuildIslandSheet(AssetWriter& out);      // Hall/SpriteAtlas/IslandPacker
void BuildBackgroundSheet(AssetWriter& out);  // full-screen backgrounds
void BuildFxSheet(AssetWriter& out);          // Common/SpriteAtlas/FxPacker
void BuildBlockSheet(AssetWriter& out);       // Eliminate/SpriteAtlas/BlockPacker
void BuildWordSheet(AssetWriter& out);        // Eliminate/SpriteAtlas/WordPacker, word, pop-up and star-rating controllers
void BuildEliminateSheet(AssetWriter& out);   // Eliminate/Anim controllers, Eliminate/Sprite/board_frame
void BuildNoviceSheet(AssetWriter& out);      // Eliminate/Anim/finger: the tutorial's gestures
void BuildEffectSheet(AssetWriter& out);      // Eliminate/SpriteAtlas/EffectPacker, Eliminate/Anim/VFX controllers
void BuildBrickSheet(AssetWriter& out);       // DZK pictures and DZK/SpriteAtlas/DZKPacker
void BuildDzkPlaySheet(AssetWriter& out);     // DZK/SpriteAtlas/DZKPlayPacker: walls, shield, top bar, title
void BuildFruitSheet(AssetWriter& out);       // SpeedLinkup/SpriteAtlas/FruitPacker
void BuildCardSheet(AssetWriter& out);        // Sheep/SpriteAtlas/CardPacker

}  // namespace artgen
