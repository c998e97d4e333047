/*
 * Puts the lobby's component types into the registry, each under a string equal to its class name;
 * content refers to the string, so a class renamed in code needs its old string kept.
 */
#include "hall/HallComponents.h"

#include "hall/hallMgr.h"
#include "hall/hall_frameMenu.h"
#include "hall/hall_loopBigList.h"
#include "hall/hall_loopList.h"
#include "hall/hall_novice.h"
#include "platform/core/ComponentRegistry.h"

void RegisterHallComponents() {
    engine::ComponentRegistry::Register<hallMgr>("hallMgr");
    engine::ComponentRegistry::Register<hall_loopBigList>("hall_loopBigList");
    engine::ComponentRegistry::Register<hall_loopList>("hall_loopList");
    engine::ComponentRegistry::Register<hall_frameMenu>("hall_frameMenu");
    engine::ComponentRegistry::Register<hall_novice>("hall_novice");
}
