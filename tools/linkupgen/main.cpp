// kesh-linkupgen --assets DIR: writes DIR/SpeedLinkup/Data/Level<N>.csv for
// every link-up level of DIR/Common/CSV/Common_Level.csv and
// Common_RankLevel.csv.
// kesh-linkupgen --assets DIR --script N: prints the taps (node paths) that
// clear level N, one "tap" line a pair, for end-to-end scripts.

#include "tools/linkupgen/LevelGenerator.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// Reads in binary so that the carriage returns which separate the table rows arrive unchanged. A
// file that cannot be opened throws, and main turns that into a message and exit status 1.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int PrintScript(const std::filesystem::path& assets, int level) {
    const auto file = assets / "SpeedLinkup/Data" / fmt::format("Level{}.csv", level);
    const Linkup::ParseResult parsed = Linkup::ParseBoardFile(ReadAll(file), '\r', false);
    if (!parsed.board) throw std::runtime_error(file.string() + ": " + parsed.error);
    // Blank tiles are left out exactly as SolveGreedy leaves them out, so its indices fit this
    // list. The pointers stay valid because parsed outlives the loop below.
    std::vector<const Linkup::TileRow*> tiles;
    for (const auto& t : parsed.board->tiles) {
        if (t.kind != 0) tiles.push_back(&t);
    }
    const auto order = Linkup::SolveGreedy(*parsed.board);
    if (!order) throw std::runtime_error(file.string() + " cannot be cleared");
    for (auto [a, b] : *order) {
        // The two taps of a pair are two frames apart; the half second after the second one
        // separates it from the next pair.
        std::cout << "tap */Maps/" << tiles[a]->name << "\nframes 2\n";
        std::cout << "tap */Maps/" << tiles[b]->name << "\nseconds 0.5\n";
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path assets;
    int scriptLevel = 0;
    // Options are read as name and value pairs. An unknown name is skipped with its value, and a
    // last name without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--assets") assets = argv[i + 1];
        else if (arg == "--script") scriptLevel = std::stoi(argv[i + 1]);
    }
    if (assets.empty()) {
        std::cerr << "usage: kesh-linkupgen --assets DIR [--script LEVEL]\n";
        return 2;
    }
    try {
        // A script level of 0, the default, or below means the level files are written instead.
        if (scriptLevel > 0) return PrintScript(assets, scriptLevel);
        // Both tables are read before the output directory is made, so a missing table stops the
        // run with nothing written.
        const std::vector<int> levels = Linkup::LinkupLevels(ReadAll(assets / "Common/CSV/Common_Level.csv"),
                                                             ReadAll(assets / "Common/CSV/Common_RankLevel.csv"));
        std::filesystem::create_directories(assets / "SpeedLinkup/Data");
        const int count = static_cast<int>(levels.size());
        for (int rank = 0; rank < count; ++rank) {
            const int level = levels[static_cast<size_t>(rank)];
            // The seed depends on the level number alone, so level 12 uses 1012 wherever it stands
            // in the tables. The shape depends on rank and count, so adding a level to the tables
            // can change the boards of the others.
            Linkup::BoardFile board = Linkup::Generate(Linkup::ShapeFor(rank, count), 1000u + static_cast<unsigned>(level));
            // Generate does not know the level number, so it is filled in before the board is
            // written.
            board.level = level;
            std::ofstream out(assets / "SpeedLinkup/Data" / fmt::format("Level{}.csv", level), std::ios::binary);
            out << Linkup::WriteLevelFile(board);
        }
        std::cout << "wrote " << count << " link-up levels\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "kesh-linkupgen: " << e.what() << "\n";
        return 1;
    }
}
