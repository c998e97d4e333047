#include "match3/Match3Components.h"

#include "match3/Animation_Complete.h"
#include "match3/eliminate_boardDemo.h"
#include "platform/core/ComponentRegistry.h"

void RegisterMatch3Components() {
    engine::ComponentRegistry::Register<eliminate_boardDemo>("eliminate_boardDemo");
    engine::ComponentRegistry::Register<Animation_Complete>("Animation_Complete");
}
