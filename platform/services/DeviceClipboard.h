#pragma once
// The clipboard. Headless it is a text kept by the world; a front end with a
// window routes it to the system clipboard through SetSystemHooks.

#include <functional>
#include <string>

namespace engine {

class DeviceClipboard {
public:
    using Getter = std::function<std::string()>;
    using Setter = std::function<void(const std::string&)>;

    // Process-wide; empty hooks go back to the in-memory clipboard.
    static void SetSystemHooks(Getter get, Setter set);

    static DeviceClipboard& Current();

    void SetText(const std::string& text);
    std::string Text() const;

private:
    std::string text_;
};

}  // namespace engine
