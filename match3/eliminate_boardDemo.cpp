/*
 * Builds a playable board in a fixed order: tables, menu node, effects, blocks, then terrain, and
 * only then marks it loaded. Awake feeds that builder a hand-made layout, sets steps and targets,
 * and unpauses the board last.
 */
#include "match3/eliminate_boardDemo.h"

#include "match3/Eliminate_DataMgr.h"
#include "match3/Eliminate_EffectMgr.h"
#include "match3/Eliminate_JudgeMgr.h"
#include "match3/Eliminate_MenuMgr.h"
#include "match3/Eliminate_TerrainMgr.h"
#include "platform/assets/Resources.h"
#include "platform/core/World.h"

#include <stdexcept>

eliminate_menu& eliminate_boardDemo::BuildBoard(engine::Node& parent, const Eliminate_Grid& mapList,
                                                const Eliminate_Grid& blockList, const Eliminate_Grid& terrainList) {
    // Loaded here as well as in Awake, since other callers reach BuildBoard directly.
    Eliminate_DataMgr::startLoadCSV();
    engine::Node* node = engine::InstantiateTemplate(parent.GetWorld(), eliminate_menu::kTemplate, &parent);
    // A missing template stops the build at once, because everything after it needs the node.
    if (!node) throw std::runtime_error(std::string("missing template ") + eliminate_menu::kTemplate);
    auto& menu = node->AddComponent<eliminate_menu>();
    menu.EffectMgr->initEffect(menu.GetNode());
    menu.createBlock(mapList, blockList);
    menu.TerrainMgr->initTerrainMgr(menu, mapList, terrainList);
    menu.isLoad = true;
    return menu;
}

void eliminate_boardDemo::Awake() {
    Eliminate_Grid map{};
    for (auto& row : map) row.fill(1);
    // Grids are indexed [row][column], so this takes out the four corners.
    map[0][0] = map[0][7] = map[7][0] = map[7][7] = 0;

    Eliminate_DataMgr::startLoadCSV();
    // Colours without a ready run, then a few set pieces on top.
    Eliminate_JudgeMgr layout;
    // A complete colour layout comes first; the set pieces then overwrite single cells.
    Eliminate_Grid blocks = layout.initBlockType();
    blocks[3][3] = 2006;
    blocks[4][5] = 2007;
    blocks[5][2] = 2008;
    blocks[2][6] = 2009;
    blocks[6][4] = 2010;

    Eliminate_Grid terrain{};
    terrain[1][1] = terrain[1][2] = 1001;
    terrain[1][5] = 1005;
    terrain[1][6] = 1006;
    terrain[3][0] = terrain[4][0] = 1003;
    terrain[5][6] = terrain[5][7] = 1002;
    terrain[6][1] = 1007;
    terrain[6][2] = 1004;
    terrain[0][3] = terrain[0][4] = 1008;

    eliminate_menu& menu = BuildBoard(GetNode(), map, blocks, terrain);
    menu.GetNode().SetLocalPosition({0.0f, -60.0f, 0.0f});
    menu.MenuMgr->numberOfSteps = 30;
    // The pairs match the layout above: one 2010 block and two cells of 1001.
    menu.MenuMgr->targetList = {{2010, 1}, {1001, 2}};
    menu.isPause = false;
}
