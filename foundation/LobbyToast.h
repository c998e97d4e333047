#pragma once
// The one way the lobby data and the text effects show a toast: a toast
// without a canvas, as the shared toast queue shows it. Tests replace the
// sink; without one the text goes to AnimationMgr::ToastTip and the engine
// log, so that nothing is lost where no screen shows it.

#include <functional>
#include <string>

namespace LobbyToast {

using Sink = std::function<void(const std::string&)>;

// An empty sink goes back to the log.
void SetSink(Sink sink);
void Show(const std::string& text);

}  // namespace LobbyToast
