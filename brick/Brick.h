/*
 * Holds the brick's data together with the grid and counters that the bricks share. A level
 * builder creates a brick, passes InitArgs to Init and sets the two counters, which this class
 * itself just resets and lowers. From then on the brick is driven by contacts and by the
 * brick-state event.
 */
#pragma once
// A brick of the 20 x 12 grid. It takes the balls' hits, breaks, drops its
// prop, blasts its eight neighbours when it is a bomb and counts the bricks
// left: the last countable one wins the level.

#include "brick/Events.h"
#include "brick/Prop.h"
#include "platform/core/Component.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Ref.h"
#include "platform/physics/Contact2D.h"

#include <array>
#include <string>

namespace engine::anim {
class Animator;
}
namespace engine::physics {
class BoxCollider2D;
}

namespace Quon::DZK {

class Brick : public engine::Component, public engine::physics::ContactReceiver2D {
public:
    // Keep the bomb types contiguous, as IsBomb tests a range. Brick's own code singles out
    // CommonBrick, WallBrick and the bombs; which prop falls is decided by propType, not by this
    // type.
    enum class EnumBrickType {
        CommonBrick = 0,
        WallBrick = 1,
        BarrierBrick = 2,
        HorizontalBombBrick = 3,
        LongitudinalBombBrick = 4,
        CrossBombBrick = 5,
        NinePalaceLatticeBombBrick = 6,
        DamageIncreasedByBrick = 7,
        ImpactBrick = 8,
        SplitPropBrick = 9,
        RacketGrowthPropBrick = 10,
        RacketShorteningPropBrick = 11,
    };
    // The number goes straight to the animator's "Stype" parameter, so reordering changes which
    // sprite appears.
    enum class EnumBrickSpriteType {
        Brick_Black_B = 0,
        Brick_Blue_B = 1,
        Brick_Green_B = 2,
        Brick_Grey_B = 3,
        Brick_Orange_B = 4,
        Brick_Pink_B = 5,
        Brick_Red_B = 6,
        Brick_Yellow_B = 7,
    };
    struct InitArgs {
        EnumBrickType brickType = EnumBrickType::CommonBrick;
        // Equal to Ball::DefaultAttack, so a default brick breaks at the first hit.
        int hp = 10;
        int x = 0;
        int y = 0;
        std::string color;
        EnumBrickSpriteType BrickSprite = EnumBrickSpriteType::Brick_Blue_B;
        bool hasFallProp = false;
        Prop::EnumPropType propType = Prop::EnumPropType::DamageIncreasedProp;
        bool isNoDie = false;
    };
    struct BrickPos {
        int x = 0;
        int y = 0;
    };

    static constexpr int kRows = 20;
    static constexpr int kCols = 12;

    // Indexed by row first, [y][x]. At checks the bounds; direct access does not.
    static inline std::array<std::array<engine::Ref<Brick>, kCols>, kRows> BrickBox;
    // Start reads this for late bricks, but the event handler does not store it, so code that
    // emits the event must set it as well.
    static inline EnumBrickState nowBrickState = EnumBrickState::Default;
    static inline int SurplusBrickNum = 0;
    static inline int SurplusAllBrickNum = 0;

    static void InitBrickBox();
    static Brick* At(int x, int y);
    static bool IsBomb(EnumBrickType type);
    static void ResetStatics();

    void Init(const InitArgs& args);
    void SetBrickPos(int x, int y);
    void SetBrickSprite(EnumBrickSpriteType bs);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // A brick has no work per frame; it acts on contacts and events.
    bool WantsUpdate() const override { return false; }
    void OnCollisionEnter2D(const engine::physics::Contact2D& contact) override;
    void OnTriggerEnter2D(const engine::physics::Contact2D& contact) override;

    int x = 0;
    int y = 0;
    int hp = 10;
    EnumBrickType brickType = EnumBrickType::CommonBrick;
    bool HasFallProp = false;
    Prop::EnumPropType propType = Prop::EnumPropType::DamageIncreasedProp;
    // Spares the brick from blasts and from the winning count, yet direct hits still wear it down
    // and break it.
    bool isNoDie = false;

private:
    void BrickStateChange(EnumBrickState state);
    void PlayAnim();
    void Blast();
    void CreateBreakFX() const;
    bool Registered() const;

    engine::Ref<engine::physics::BoxCollider2D> myBoxCollider2D_;
    engine::Ref<engine::anim::Animator> myAnimator_;
    engine::Ref<engine::Node> BreakFXBox_;
    bool blasted_ = false;  // taken out of the grid by a neighbour's blast

    static inline const engine::ProcessState::Registration processState_{"Quon::DZK::Brick", &ResetStatics};
};

}  // namespace Quon::DZK
