#pragma once
// The system browser. Only http and https addresses are opened, through
// xdg-open with an argument list (no shell ever sees the address). Unless a
// front end switches to Mode::Open, addresses are only recorded: tests and
// headless runs never start a browser.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DeviceBrowser {
public:
    enum class Mode { Record, Open };

    // Process-wide; Record until the desktop front end opens a window.
    static void SetMode(Mode mode);
    static Mode GetMode();

    // The current world's browser.
    static DeviceBrowser& Current();

    // An absolute http(s) address with a host and no spaces or control characters.
    static bool IsOpenable(std::string_view url);

    // False (and nothing opened or recorded) when the address is refused or
    // the browser could not be started.
    bool OpenUrl(std::string_view url);
    // Every address accepted so far, in order (also when actually opened).
    const std::vector<std::string>& Opened() const { return opened_; }

private:
    std::vector<std::string> opened_;
};

}  // namespace engine
