// The preference file as a damaged or hostile disk left it: opening it
// either keeps a readable store or sets it aside, and after a write the
// store opens again with that write in it.

#include "fuzz/FuzzSupport.h"
#include "platform/services/Prefs.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto text = kesh::fuzz::AsText(data, size);
    if (kesh::fuzz::NestsDeeperThan(text, kesh::fuzz::kNestingGuard)) return -1;
    const auto file = kesh::fuzz::DataDir() / "fuzz-prefs.json";
    kesh::fuzz::WriteFile(file, text);
    engine::Prefs::Open(file);
    for (const char* key : {"token", "user_id", "music", "sound", ""}) {
        (void)engine::Prefs::GetInt(key);
        (void)engine::Prefs::GetFloat(key);
        (void)engine::Prefs::GetString(key);
    }
    engine::Prefs::SetInt("fuzz_written", 7);
    engine::Prefs::Open(file);
    if (engine::Prefs::GetInt("fuzz_written") != 7) std::abort();
    return 0;
}
