// libFuzzer target: the match-3 save reader. Whatever it accepts has every
// block on the board or in the spawn row, known types and a readable target
// text, and survives a write and a second read unchanged.

#include "match3/Eliminate_Save.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto save = Eliminate_Save::ReadSave(text);
    if (!save.value) return 0;
    for (const auto& b : save.value->typeList) {
        if (b.Row < 0 || b.Row > 8 || b.Col < 0 || b.Col > 7 || !Eliminate_Save::IsBlockId(b.Type)) std::abort();
    }
    for (const auto& t : save.value->terrainList) {
        if (t.Row < 0 || t.Row > 7 || t.Col < 0 || t.Col > 7 || (t.Type != 1000 && !Eliminate_Save::IsTerrainId(t.Type))) std::abort();
    }
    if (!Eliminate_Save::ParseTargets(save.value->eliminateType, 0)) std::abort();
    const std::string json = Eliminate_Save::WriteSave(*save.value);
    const auto again = Eliminate_Save::ReadSave(json);
    if (!again.value || Eliminate_Save::WriteSave(*again.value) != json) std::abort();
    return 0;
}
