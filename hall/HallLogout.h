#pragma once
// Leaving the account from the lobby: the stored login and the player's id
// are forgotten, so the next start (and the login scene now) asks for a
// login again.

#include <string>

namespace HallLogout {

// Forgets the stored login and the current player.
void ForgetLogin();
// ForgetLogin, and also the deleted player's own keys on this device.
void ForgetDeletedUser();

}  // namespace HallLogout
