/*
 * Stores and returns clipboard text, going through process-wide hooks where they are set and the
 * object's own string otherwise.
 */
#include "platform/services/DeviceClipboard.h"

#include "platform/core/World.h"

namespace engine {
namespace {

struct Hooks {
    DeviceClipboard::Getter get;
    DeviceClipboard::Setter set;
};

Hooks& SystemHooks() {
    static Hooks hooks;
    return hooks;
}

}  // namespace

void DeviceClipboard::SetSystemHooks(Getter get, Setter set) { SystemHooks() = {std::move(get), std::move(set)}; }

DeviceClipboard& DeviceClipboard::Current() { return World::Current().Service<DeviceClipboard>(); }

void DeviceClipboard::SetText(const std::string& text) {
    // Kept even when a setter is present, since Text falls back to this copy if no getter is set.
    text_ = text;
    if (SystemHooks().set) SystemHooks().set(text);
}

std::string DeviceClipboard::Text() const { return SystemHooks().get ? SystemHooks().get() : text_; }

}  // namespace engine
