/*
 * Sends a fixed run of analytics events in one go, one second after the component starts: login
 * events first, then hall, then game. The arguments are constants, so each run repeats the same
 * sequence.
 */
#include "account/demos/DataCollectDemo.h"

#include "foundation/DataCollect.h"
#include "platform/core/World.h"

namespace Quon::Kesh {

void DataCollectDemo::Start() {
    // The lambda holds a bare this, so it must not run once the component is gone.
    GetWorld().Invoke(this, 1.0f, [this] { SendAll(); });
}

void DataCollectDemo::SendAll() {
    using DC = DataCollect;
    DC::Login::playerRegister();
    DC::Login::playerLogin(30, 1000, 100);
    DC::Hall::chargeRMB(DC::currencytype::Diamond, 0, DC::consumptionresult::Success, 666);
    DC::Hall::quit_game(10, 1);
    DC::Game::tutorialskip(1, 1);
    DC::Game::quit_level(1, 10, 1, DC::gametype::XXL, 60);
    DC::Game::quit_angry(1, 10, 1, DC::gametype::XXL, 60);
    DC::Game::levelLose(1, 0, 1, DC::gametype::XXL, 60);
    DC::Game::levelclear(1, 1, 5, DC::gametype::XXL, 60, 1000, 3);
    DC::Game::useItem(1, 1, 10, 1, DC::gametype::XXL, 1);
    DC::Game::buyItem(1, 1, DC::currencytype::Diamond, 10, DC::consumptionresult::Success, DC::gametype::XXL);
}

}  // namespace Quon::Kesh
