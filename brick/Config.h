#pragma once
// The brick-breaker's constants and per-level play settings.

#include "platform/core/ProcessState.h"

namespace Quon::DZK {

struct Config {
    static inline int Level = 1;      // key into the level table
    static inline int HallLevel = 1;  // hall level id: the level label and `level_id`
    static constexpr float WallWidth = 15.0f;     // one side wall, screen units
    static constexpr float ScreenWidth = 750.0f;  // design width of the play field
    static constexpr int GameID = 5;

    struct Racket {
        static constexpr float RacketDefaultLength = 100.0f;
        static constexpr float RacketMaxLength = 300.0f;
        static constexpr float RacketMinLength = 100.0f;
        static constexpr float RacketAddLength = 100.0f;
    };
    struct Ball {
        static constexpr float BallDefaultScale = 1.0f;
        static constexpr float BallMaxScale = 1.5f;
    };
    struct Star {
        static constexpr float width = 182.0f;
        static constexpr float height = 174.0f;
    };
    struct BuyProp {
        static constexpr int ImpactFallBallAddNum = 1;
        static constexpr int ExtraFallBallAddNum = 9;
    };
    struct Playing {
        static inline bool LoadingLevelInOnline = false;
        static inline bool HasGuide = false;
        static inline int GuideID = 0;
    };

    static void Reset() {
        Level = 1;
        HallLevel = 1;
        Playing::LoadingLevelInOnline = false;
        Playing::HasGuide = false;
        Playing::GuideID = 0;
    }
    static inline const engine::ProcessState::Registration processState_{"Quon::DZK::Config", &Reset};
};

}  // namespace Quon::DZK
