/*
 * Keeps the table that pairs a sheet's name with the function that builds it, handed out as one
 * shared read-only list.
 */
#include "tools/artgen/Sheets.h"

namespace artgen {

const std::vector<Sheet>& AllSheets() {
    // Built on the first call; C++ guarantees that a local static is initialised once even when
    // several threads arrive together.
    static const std::vector<Sheet> sheets = {
        {"items", BuildItemSheet},
        {"faces", BuildFaceSheet},
        {"blocks", BuildBlockSheet},
        {"rank", BuildRankSheet},
        {"fruits", BuildFruitSheet},
        {"cards", BuildCardSheet},
        {"bricks", BuildBrickSheet},
        {"dzkplay", BuildDzkPlaySheet},
        {"ui", BuildUiSheet},
        {"islands", BuildIslandSheet},
        {"backgrounds", BuildBackgroundSheet},
        {"fx", BuildFxSheet},
        {"words", BuildWordSheet},
        {"eliminate", BuildEliminateSheet},
        {"novice", BuildNoviceSheet},
        {"effects", BuildEffectSheet},
    };
    return sheets;
}

}  // namespace artgen
