// The settings file: a damaged one keeps the defaults, and every value the
// app reads comes out as its type (the defaults name them all).

#include "fuzz/FuzzSupport.h"
#include "platform/services/Settings.h"

#include <string>

namespace {

void ReadEveryValue(const nlohmann::json& defaults, const std::string& pointer) {
    if (defaults.is_object()) {
        for (const auto& [key, value] : defaults.items()) ReadEveryValue(value, pointer + "/" + key);
        return;
    }
    (void)engine::Settings::String(pointer);
    (void)engine::Settings::Int(pointer);
    (void)engine::Settings::Number(pointer);
    (void)engine::Settings::Bool(pointer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto text = kesh::fuzz::AsText(data, size);
    if (kesh::fuzz::NestsDeeperThan(text, kesh::fuzz::kNestingGuard)) return -1;
    const auto file = kesh::fuzz::DataDir() / "fuzz-settings.json";
    kesh::fuzz::WriteFile(file, text);
    engine::Settings::Load(file);
    static const nlohmann::json defaults = engine::Settings::Defaults();
    ReadEveryValue(defaults, "");
    engine::Settings::Reset();
    return 0;
}
