#pragma once
// Analytics events. Every event carries the full nineteen-property record,
// keys prefixed with "#" (so do the event names), with the user id of the
// current login (Net), and goes to the TapTap analytics service's track-event
// operation (which drops events sent before the service is started).

#include "platform/core/Json.h"

#include <string>

namespace Quon::Kesh {

class DataCollect {
public:
    enum class gametype { XXL = 0, DZK = 1, LLK = 2 };
    enum class currencytype { Diamond = 0, GameCurrency = 1 };
    enum class consumptionresult { Fail = 0, Success = 1 };

    struct DataStruct {
        std::string userID;
        int levelNum = 0;
        int islandNum = 0;
        int leftstep = 0;
        int itemID = 0;
        int gametype = 0;
        int itemNum = 0;
        int currencytype = 0;
        int currencyNum = 0;
        int consumptionresult = 0;
        int levelclearTime = 0;
        int levelclear_score = 0;
        int levelclear_getstar = 0;
        int RMB = 0;
        int highestlevel = 0;
        int highestIsland = 0;
        int currentHealNum = 0;
        int currentCoinNum = 0;
        int currentDiamondNum = 0;

        // All nineteen properties, in this order, unprefixed.
        engine::json::OrderedJson ToJson() const;
    };

    struct Login {
        static void playerRegister();
        static void playerLogin(int currentHealNum, int currentCoinNum, int currentDiamondNum);
    };
    struct Hall {
        static void chargeRMB(currencytype ct, int currencyNum, consumptionresult cr, int RMB);
        static void quit_game(int highestlevel, int highestIsland);
    };
    struct Game {
        static void tutorialskip(int levelNum, int islandNum);
        static void quit_level(int levelNum, int leftstep, int islandNum, gametype gt, int levelclearTime);
        static void quit_angry(int levelNum, int leftstep, int islandNum, gametype gt, int levelclearTime);
        static void levelLose(int levelNum, int leftstep, int islandNum, gametype gt, int levelclearTime);
        static void levelclear(int levelNum, int islandNum, int leftstep, gametype gametype, int levelclearTime,
                               int levelclear_score, int levelclear_getstar);
        static void useItem(int levelNum, int islandNum, int leftstep, int itemID, gametype gametype, int itemNum);
        static void buyItem(int itemID, int itemNum, currencytype cc, int currencyNum, consumptionresult cr,
                            gametype gametype);
    };

    // The record as compact JSON text with "#" written in front of every
    // top-level key. The keys are written prefixed, never patched into the
    // text afterwards, so values (a user id that contains a key name) pass
    // through untouched.
    static std::string DealData(const engine::json::OrderedJson& record);

private:
    static void Send(const std::string& eventName, DataStruct data);
};

}  // namespace Quon::Kesh
