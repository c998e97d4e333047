/*
 * Deactivates the whole node it sits on, not just itself.
 */
#include "foundation/MusicButton.h"

#include "platform/core/Node.h"

void MusicButton::Start() { GetNode().SetActive(false); }
