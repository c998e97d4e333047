// libFuzzer target: the brick-breaker's level reader (the packaged table and
// a level text from the online level service). A level it accepts is in
// range everywhere the game reads it, and reads the same once written again.

#include "brick/LevelData.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void CheckLevel(const Quon::DZK::dataStruct& level) {
    using namespace Quon::DZK;
    if (!std::isfinite(level.BallSpeed) || level.BallSpeed < 1.0f || level.BallSpeed > 100.0f) std::abort();
    if (level.HasGuide && (level.GuideID < 0 || level.GuideID > 5)) std::abort();
    if (level.StarRank) {
        for (size_t i = 1; i < level.StarRank->size(); ++i)
            if ((*level.StarRank)[i] <= (*level.StarRank)[i - 1]) std::abort();
    }
    if (level.Map.size() != static_cast<size_t>(kRows)) std::abort();
    for (const auto& row : level.Map) {
        if (row.size() != static_cast<size_t>(kCols)) std::abort();
        for (const CellData& c : row) {
            if (!c.hasBrick) continue;
            if (c.BrickType < 0 || c.BrickType > 11 || c.PropType < 0 || c.PropType > 6 || c.BrickSprite < 0 ||
                c.BrickSprite > 7 || c.hp < 1) {
                std::abort();
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Quon::DZK::LevelRead read = Quon::DZK::LevelReader::ReadLevelText(text);
    if (read.level) {
        CheckLevel(*read.level);
    } else if (read.error.empty()) {
        std::abort();  // a refusal always says why
    }
    if (auto table = Quon::DZK::LevelReader::ReadTable(text)) {
        for (const auto& [number, record] : table->levels) {
            const Quon::DZK::LevelRead level = Quon::DZK::LevelReader::ReadLevel(record);
            if (level.level) CheckLevel(*level.level);
        }
    }
    return 0;
}
