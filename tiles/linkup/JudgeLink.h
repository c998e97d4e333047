#pragma once
// Taps on the link-up board: the selection of a first tile, the second tap
// that links a matching pair along a path of at most two turns, and the
// removal routine.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace Scripts::Base {
class Fruit;
}

class JudgeLink : public engine::Component {
public:
    static inline const engine::Color kSelectTint{0.38f, 0.4f, 0.39f, 1.0f};

    bool WantsUpdate() const override { return false; }

    // A press on a tile (ignored while paused, over or removing).
    void Tap(Scripts::Base::Fruit& tile);
    bool IsLink(int x1, int y1, int x2, int y2);
    bool HasLinkMap(int x, int y) const;
    // Drops a first tap (its tint too): a restart or a shuffle moves tiles.
    void ClearSelection();

    bool Selected() const { return Select; }
    bool Cleaning() const { return IsCleaning; }
    int LastLinkType() const { return LinkType; }

private:
    void IsSame();
    engine::Routine Destory(int x1, int y1, int x2, int y2, int generation);
    void Forget();

    engine::Ref<Scripts::Base::Fruit> G1, G2;
    int X1 = 0, X2 = 0, Y1 = 0, Y2 = 0, Value1 = 0, Value2 = 0;
    bool Select = false;
    int LinkType = 0;
    engine::Vec3 Z1, Z2;
    bool IsCleaning = false;
};
