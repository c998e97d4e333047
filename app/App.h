#pragma once
// The app's run: settings, data folder, assets, world, scenes and the frame
// loop, headless or behind a front end.

#include "app/AppOptions.h"

namespace kesh::app {

// Returns the process exit status: 0 on a clean run, non-zero when a script
// expectation failed or the set-up could not be done.
int Run(const AppOptions& options);

}  // namespace kesh::app
