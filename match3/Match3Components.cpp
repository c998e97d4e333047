/*
 * Binds three component types to string keys that equal their class names, so a scene that names
 * one can have it created.
 */
#include "match3/Match3Components.h"

#include "match3/Animation_Complete.h"
#include "match3/eliminate_boardDemo.h"
#include "match3/eliminate_noviceMenu.h"
#include "platform/core/ComponentRegistry.h"

void RegisterMatch3Components() {
    engine::ComponentRegistry::Register<eliminate_boardDemo>("eliminate_boardDemo");
    engine::ComponentRegistry::Register<eliminate_noviceMenu>("eliminate_noviceMenu");
    engine::ComponentRegistry::Register<Animation_Complete>("Animation_Complete");
}
