#pragma once
// One terrain object on a board cell (ice, jelly, rope, stone, exit): it
// takes hits, changes its picture as it weakens and is hidden once its hits
// run out, releasing the block under it.

#include "match3/Eliminate_TerrainData.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine::ui {
class Image;
}
namespace engine::anim {
class Animator;
}
class eliminate_menu;

class eliminate_terrain : public engine::Component {
public:
    static constexpr const char* kTemplate = "Eliminate/Prefabs/terrainBlock";
    static constexpr float kClearTime = 0.3f;

    engine::Ref<eliminate_menu> MainData;
    engine::Ref<engine::ui::Image> terrainImage;
    engine::Ref<engine::anim::Animator> terrainAnimator;
    Eliminate_TerrainData TerrainData;
    bool isEliminateAnimation = false;

    bool WantsUpdate() const override { return false; }

    void initTerrain(eliminate_menu& menu, int i, int j, int type);
    void setImage();
    void hitTerrain();
    void playClearEffect();
    void setNoClearSprite();
    void clearTerrain();
    bool isIceClearing() const;
    bool isCenterClear() const { return TerrainData.isRetain; }
    int getTerrainType() const;

private:
    engine::Vec3 WorldPos() const;
};
