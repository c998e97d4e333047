// kesh-sheepgen --assets DIR: writes DIR/Sheep/Data/Level<N>.csv for every
// tile-stack level of DIR/Common/CSV/Common_Level.csv and Common_RankLevel.csv.
// kesh-sheepgen --assets DIR --script N: prints the taps (node paths) of the
// search's order for level N, one "tap" line a card, for end-to-end scripts.
// Only a level of at most three kinds has one order for every deal.

#include "tiles/SheepSolver.h"
#include "tools/sheepgen/SheepLevelGenerator.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// Throws when the file cannot be opened, so callers need no check of their own; binary mode leaves
// the line endings to the parsers.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int PrintScript(const std::filesystem::path& assets, int level) {
    const auto file = assets / "Sheep/Data" / fmt::format("Level{}.csv", level);
    const Sheep::ParseResult parsed = Sheep::ParseLevelFile(ReadAll(file));
    if (!parsed.level) throw std::runtime_error(file.string() + ": " + parsed.error);
    const auto& types = parsed.level->typeArr;
    // The largest of the three kind counts decides, since the script must hold for whichever count
    // a game deals.
    if (*std::max_element(types.begin(), types.end()) > 3) {
        throw std::runtime_error(file.string() + " deals more than three kinds: no order clears every deal");
    }
    // The deal used here is only a sample: with at most three kinds the order it yields also
    // clears the others, so a fixed seed of 1 will do.
    const auto order = Sheep::Solve(parsed.level->cards, Sheep::SampleDeal(*parsed.level, 3, 1u));
    if (!order) throw std::runtime_error(file.string() + " cannot be cleared");
    // Each number in the order names its card's node, and the 0.6 seconds separate one tap from
    // the next.
    for (int card : *order) std::cout << "tap */Board/card_" << card << "\nseconds 0.6\n";
    return 0;
}

// Makes the levels in table order, since a level's rank sets its difficulty. Both tables are read
// before the directory is created, so a missing one leaves nothing behind.
int WriteLevels(const std::filesystem::path& assets) {
    const std::vector<int> levels = Sheep::SheepLevels(ReadAll(assets / "Common/CSV/Common_Level.csv"),
                                                       ReadAll(assets / "Common/CSV/Common_RankLevel.csv"));
    std::filesystem::create_directories(assets / "Sheep/Data");
    const int count = static_cast<int>(levels.size());
    for (int rank = 0; rank < count; ++rank) {
        const int level = levels[static_cast<size_t>(rank)];
        // The seed follows the level number (level 12 uses 2012), the shape its rank among count
        // levels. A level added to the tables can therefore reshape the others without changing
        // their seeds.
        const auto made = Sheep::Generate(Sheep::ShapeFor(rank, count), 2000u + static_cast<unsigned>(level));
        // A level without a layout ends the run with status 1; the files of the levels before it
        // are already written and stay.
        if (!made) throw std::runtime_error(fmt::format("no clearable layout for level {}", level));
        std::ofstream out(assets / "Sheep/Data" / fmt::format("Level{}.csv", level), std::ios::binary);
        out << Sheep::WriteLevelFile(*made);
        // ShapeFor depends only on its arguments, so this second call reports the same layer count
        // that Generate was given.
        std::cout << fmt::format("level {}: {} cards, {} layers, kinds {}/{}/{}\n", level, made->cards.size(),
                                 Sheep::ShapeFor(rank, count).layers, made->typeArr[0], made->typeArr[1], made->typeArr[2]);
    }
    std::cout << "wrote " << count << " tile-stack levels\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path assets;
    int scriptLevel = 0;
    // Steps by two, name then value; a name without a value at the end is not looked at, and
    // unknown names are passed over with their values.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--assets") assets = argv[i + 1];
        else if (arg == "--script") scriptLevel = std::stoi(argv[i + 1]);
    }
    if (assets.empty()) {
        std::cerr << "usage: kesh-sheepgen --assets DIR [--script LEVEL]\n";
        return 2;
    }
    try {
        // Only a positive script level prints taps; 0 is the default and selects writing.
        return scriptLevel > 0 ? PrintScript(assets, scriptLevel) : WriteLevels(assets);
    } catch (const std::exception& e) {
        std::cerr << "kesh-sheepgen: " << e.what() << "\n";
        return 1;
    }
}
