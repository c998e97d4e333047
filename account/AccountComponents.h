#pragma once
// Registers the account components by name, so that the login scene can
// carry them. Safe to call more than once.

namespace Quon::Kesh {

void RegisterAccountComponents();

}  // namespace Quon::Kesh
