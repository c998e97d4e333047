// libFuzzer target: the match-3 level readers (the level JSON the packaged
// files hold, and the authoring form the level maker reads). Whatever they
// accept is a board the game can build, and survives a write and a second
// read unchanged.

#include "match3/Eliminate_LevelText.h"
#include "match3/Eliminate_Save.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void CheckLevel(const Eliminate_Save::MapData& level) {
    if (level.mapList.size() != 64 || level.typeList.size() != 64 || level.terrainList.size() != 64) std::abort();
    for (int i = 0; i < 64; ++i) {
        if (level.mapList[i] == 0 && (level.typeList[i] != 0 || level.terrainList[i] > 1000)) std::abort();
    }
    if (!Eliminate_Save::ParseTargets(level.eliminateType) || level.numberOfSteps < 1) std::abort();
    const std::string json = Eliminate_Save::WriteLevel(level);
    const auto again = Eliminate_Save::ReadLevel(json);
    if (!again.value || Eliminate_Save::WriteLevel(*again.value) != json) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto level = Eliminate_Save::ReadLevel(text); level.value) CheckLevel(*level.value);
    if (const auto level = Eliminate_LevelText::Parse(text); level.value) CheckLevel(*level.value);
    return 0;
}
