/*
 * Builds analytics records and hands them to the TapTap service. Each event method starts from a
 * zeroed DataStruct, fills in the fields its event knows and passes it to Send, the one way out.
 * Send stamps the user id, then ToJson and DealData turn the record into text with prefixed keys.
 * Fields an event leaves alone still go out as 0, so a 0 can mean "not given" as well as a real
 * zero.
 */
#include "foundation/DataCollect.h"

#include "foundation/Debug.h"
#include "foundation/Net.h"
#include "platform/bridge/TapTapSdk.h"
#include "platform/core/World.h"

#include <utility>

namespace Quon::Kesh {
namespace {

// These overloads let the record hold plain ints. The enumerators' numbers go out as they are, so
// changing one changes the meaning of the reported data.
int Number(DataCollect::gametype v) { return static_cast<int>(v); }
int Number(DataCollect::currencytype v) { return static_cast<int>(v); }
int Number(DataCollect::consumptionresult v) { return static_cast<int>(v); }

}  // namespace

engine::json::OrderedJson DataCollect::DataStruct::ToJson() const {
    // OrderedJson keeps insertion order, so the order of these lines is the order in the text.
    engine::json::OrderedJson j;
    j["userID"] = userID;
    j["levelNum"] = levelNum;
    j["islandNum"] = islandNum;
    j["leftstep"] = leftstep;
    j["itemID"] = itemID;
    j["gametype"] = gametype;
    j["itemNum"] = itemNum;
    j["currencytype"] = currencytype;
    j["currencyNum"] = currencyNum;
    j["consumptionresult"] = consumptionresult;
    j["levelclearTime"] = levelclearTime;
    j["levelclear_score"] = levelclear_score;
    j["levelclear_getstar"] = levelclear_getstar;
    j["RMB"] = RMB;
    j["highestlevel"] = highestlevel;
    j["highestIsland"] = highestIsland;
    j["currentHealNum"] = currentHealNum;
    j["currentCoinNum"] = currentCoinNum;
    j["currentDiamondNum"] = currentDiamondNum;
    return j;
}

std::string DataCollect::DealData(const engine::json::OrderedJson& record) {
    // Made an object up front, so that a record without keys comes out as {} and not null. In the
    // loop an entry "itemID": 3 becomes "#itemID": 3.
    engine::json::OrderedJson prefixed = engine::json::OrderedJson::object();
    for (auto it = record.begin(); it != record.end(); ++it) prefixed["#" + it.key()] = it.value();
    // A stray byte in a user id must not throw out of an analytics call.
    return prefixed.dump(-1, ' ', false, engine::json::OrderedJson::error_handler_t::replace);
}


// The record comes by value, so the user id goes into Send's own copy. It is read at the time of
// sending and replaces whatever the caller had set.
void DataCollect::Send(const std::string& eventName, DataStruct data) {
    data.userID = Net::Public::GetUserID();
    const std::string properties = DealData(data.ToJson());
    // With Debug's switch on, the text is logged even when there is no world to send it through;
    // the register event is left out of the log.
    if (eventName != "#playerRegister") Debug::LogError(properties);
    // The service lives with the world; without one there is nowhere to send.
    if (engine::World::HasCurrent()) engine::bridge::TapTapSdk::Current().TrackEvent(eventName, properties);
}

void DataCollect::Login::playerRegister() { Send("#playerRegister", {}); }

void DataCollect::Login::playerLogin(int currentHealNum, int currentCoinNum, int currentDiamondNum) {
    DataStruct d;
    d.currentHealNum = currentHealNum;
    d.currentCoinNum = currentCoinNum;
    d.currentDiamondNum = currentDiamondNum;
    Send("#playerLogin", d);
}

// A failed charge goes out under the same event name; consumptionresult, 0 for Fail and 1 for
// Success, tells the two apart.
void DataCollect::Hall::chargeRMB(currencytype ct, int currencyNum, consumptionresult cr, int RMB) {
    DataStruct d;
    d.currencytype = Number(ct);
    d.currencyNum = currencyNum;
    d.consumptionresult = Number(cr);
    d.RMB = RMB;
    Send("#chargeRMB", d);
}

void DataCollect::Hall::quit_game(int highestlevel, int highestIsland) {
    DataStruct d;
    d.highestlevel = highestlevel;
    d.highestIsland = highestIsland;
    Send("#quit_game", d);
}

void DataCollect::Game::tutorialskip(int levelNum, int islandNum) {
    DataStruct d;
    d.levelNum = levelNum;
    d.islandNum = islandNum;
    Send("#tutorialskip", d);
}

namespace {

// Shared by quit_level, quit_angry and levelLose, which carry the same fields and differ in the
// event name.
DataCollect::DataStruct LeftLevel(int levelNum, int leftstep, int islandNum, DataCollect::gametype gt,
                                  int levelclearTime) {
    DataCollect::DataStruct d;
    d.levelNum = levelNum;
    d.leftstep = leftstep;
    d.islandNum = islandNum;
    d.gametype = Number(gt);
    d.levelclearTime = levelclearTime;
    return d;
}

}  // namespace

void DataCollect::Game::quit_level(int levelNum, int leftstep, int islandNum, gametype gt, int levelclearTime) {
    Send("#quit_level", LeftLevel(levelNum, leftstep, islandNum, gt, levelclearTime));
}

void DataCollect::Game::quit_angry(int levelNum, int leftstep, int islandNum, gametype gt, int levelclearTime) {
    Send("#quit_angry", LeftLevel(levelNum, leftstep, islandNum, gt, levelclearTime));
}

void DataCollect::Game::levelLose(int levelNum, int leftstep, int islandNum, gametype gt, int levelclearTime) {
    Send("#levelLose", LeftLevel(levelNum, leftstep, islandNum, gt, levelclearTime));
}

// Here islandNum comes before leftstep, the reverse of the three methods above. Both are ints, so
// swapped arguments compile without complaint and report wrong values.
void DataCollect::Game::levelclear(int levelNum, int islandNum, int leftstep, gametype gametype, int levelclearTime,
                                   int levelclear_score, int levelclear_getstar) {
    DataStruct d;
    d.levelNum = levelNum;
    d.islandNum = islandNum;
    d.leftstep = leftstep;
    d.gametype = Number(gametype);
    d.levelclearTime = levelclearTime;
    d.levelclear_score = levelclear_score;
    d.levelclear_getstar = levelclear_getstar;
    Send("#levelclear", d);
}

void DataCollect::Game::useItem(int levelNum, int islandNum, int leftstep, int itemID, gametype gametype,
                                int itemNum) {
    DataStruct d;
    d.levelNum = levelNum;
    d.islandNum = islandNum;
    d.leftstep = leftstep;
    d.itemID = itemID;
    // The parameter hides the enum of the same name inside this body, so this converts the
    // argument.
    d.gametype = Number(gametype);
    d.itemNum = itemNum;
    Send("#useItem", d);
}

// No level is passed in, so levelNum and islandNum go out as 0 for a purchase.
void DataCollect::Game::buyItem(int itemID, int itemNum, currencytype cc, int currencyNum, consumptionresult cr,
                                gametype gametype) {
    DataStruct d;
    d.itemID = itemID;
    d.itemNum = itemNum;
    d.currencytype = Number(cc);
    d.currencyNum = currencyNum;
    d.consumptionresult = Number(cr);
    d.gametype = Number(gametype);
    Send("#buyItem", d);
}

}  // namespace Quon::Kesh
