#include "hall/hall_storeMenu.h"

#include "platform/core/Node.h"

void hall_storeMenu::Awake() { GetNode().SetActive(false); }
