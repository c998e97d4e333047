#pragma once
// The brick-breaker's channels and the values that travel on them. Its
// components never call each other for game events: they emit and listen
// here. Every channel lives for the process; listeners unsubscribe when
// their component goes.

#include "brick/Debug.h"
#include "foundation/EventsBase.h"

namespace Quon::DZK {

// The framework's bus, logging through the brick-breaker's own wrapper.
using EventsBase = Quon::Kesh::BasicEventsBase<Debug>;

struct Events {
    struct AppState {
        enum class EnumAppState { Loading = 0, DZKHall = 1, Hall = 2, Playing = 3 };
        static inline EventsBase AppStateChangeEvent;  // old, new EnumAppState
    };
    struct GameState {
        enum class EnumGameState {
            Loading = 0,
            Prepare = 1,
            BuyProp = 2,
            Guide = 3,
            Running = 4,
            Suspend = 5,
            NotHaveBall = 6,
            StarShow = 7,
            End = 8,
            NextLeve = 9,
            ReStart = 10,
        };
        static inline EventsBase GameStateChangeEvent;  // old, new EnumGameState
    };
    struct Playing {
        enum class EnumPlayingEvent { Go_On_Game = 0, AddOneBall = 1, BrickDestroyEnd = 2 };
        static inline EventsBase PlayingEvent;  // EnumPlayingEvent

        struct Brick {
            enum class EnumBrickState { Default = 0, Impact = 1 };
            static inline EventsBase BrickStateEvent;  // EnumBrickState
        };
        struct Ball {
            enum class EnumBallEvent { Split = 0, Impact = 1, Default = 2, BallChangeBig = 3 };
            static inline EventsBase BallEvent;  // EnumBallEvent
        };
        struct Prop {
            enum class EnumPropEvent { NoDie = 0, GoOnNoDie = 1, CanDie = 2, Impact = 3, UnImpact = 4, FallBall = 5, BallChangeBig = 6 };
            static inline EventsBase PropEvent;        // EnumPropEvent
            static inline EventsBase PropCreateEvent;  // Prop::EnumPropType, column, row
        };
        struct Racket {
            enum class EnumRacketEvent { RacketGrowthProp = 0 };
            static inline EventsBase RacketEvent;  // EnumRacketEvent
        };
        struct SpecialEffects {
            enum class EnumSpecialEffects { SplashScreen = 0, UpAndDownVibration = 1, ZoomScreen = 2 };
            static inline EventsBase SpecialEffectsEvent;  // EnumSpecialEffects
        };
    };
    struct Sounds {
        struct Effect {
            static inline EventsBase EffectMaxCutEvent;  // std::string: the finished clip's name
        };
    };
    struct Vibrate {
        static inline EventsBase VibrateCutEvent;  // float seconds
    };
};

using EnumAppState = Events::AppState::EnumAppState;
using EnumGameState = Events::GameState::EnumGameState;
using EnumPlayingEvent = Events::Playing::EnumPlayingEvent;
using EnumBrickState = Events::Playing::Brick::EnumBrickState;
using EnumBallEvent = Events::Playing::Ball::EnumBallEvent;
using EnumPropEvent = Events::Playing::Prop::EnumPropEvent;
using EnumRacketEvent = Events::Playing::Racket::EnumRacketEvent;
using EnumSpecialEffects = Events::Playing::SpecialEffects::EnumSpecialEffects;

const char* Name(EnumAppState state);
const char* Name(EnumGameState state);

}  // namespace Quon::DZK
