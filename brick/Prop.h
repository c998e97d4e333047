#pragma once
// A falling prop: released from a destroyed brick's cell, it falls 2.5
// units a second while play runs; the racket collects its visible child.

#include "platform/core/Component.h"

namespace Quon::DZK {

class Prop : public engine::Component {
public:
    enum class EnumPropType {
        DamageIncreasedProp = 0,
        ImpactProp = 1,
        SplitProp = 2,
        RacketGrowthProp = 3,
        RacketShorteningProp = 4,
        NoDie = 5,
        BallChangeBig = 6,
    };
    static constexpr float kFallSpeed = 2.5f;
    static constexpr float kLostBelow = -10.0f;

    // The template's child that shows this type; nullptr outside the table.
    static const char* ChildName(EnumPropType type);
    static const char* Name(EnumPropType type);

    EnumPropType PropType = EnumPropType::DamageIncreasedProp;

    void Init(EnumPropType pt, int x, int y);
    void SetPropPos(int x, int y);
    void Update(float dt) override;
};

}  // namespace Quon::DZK
