/*
 * Pairs resource paths with functions that make their clips. Nothing is synthesised while the list
 * is built: a caller walks ClipCatalog and runs make on the entries it wants. Each group of clips
 * has its own builder, and one shared builder serves the two groups that differ only in folder,
 * music and pitch. The joined list is built once and kept for the life of the program.
 */
#include "tools/soundgen/ClipCatalog.h"

#include "tools/soundgen/Effects.h"
#include "tools/soundgen/MusicLoop.h"
#include "tools/soundgen/VoiceLine.h"

namespace soundgen {
namespace {

using namespace effect;
namespace v = vowel;

// These recipes capture nothing and carry their settings as constants. Pop(1.1) glides from 418 to
// 1210 Hz, a tenth above the plain Pop.
std::vector<CatalogEntry> HallClips() {
    return {
        {"Hall/Music/BGM/menu_game_BGM",
         [] { return MusicLoop({60, false, 112, {0, 5, 3, 4, 0, 5, 3, 4}, Lead::Flute, true, false, 11}); }},
        {"Hall/Music/Voice/menu_game_check", [] { return Pop(1.1); }},
        {"Hall/Music/Voice/menu_game_getmoney", [] { return Coins(); }},
        {"Hall/Music/Voice/match3_game_buy", [] { return Purchase(); }},
    };
}

std::vector<CatalogEntry> MatchThreeClips() {
    // The prefix is only needed while the paths are joined; each entry keeps its own string, so
    // this local may go when the function returns. The music lies in another folder and spells its
    // path out.
    const std::string voice = "Eliminate/Music/Voice/";
    // Bell({84, 88, 91}, 0.08, 0.4) makes a clip of 3 * 0.08 + 0.4 * 1.6 = 0.88 seconds, and
    // Boom(0.7) one of 0.85 seconds. Changing such an argument alters the clip's length as well as
    // its sound.
    return {
        {"Eliminate/Music/BGM/match3_game_BGM",
         [] { return MusicLoop({65, false, 124, {0, 3, 4, 0, 5, 3, 1, 4}, Lead::Bell, true, true, 22}); }},
        // Voice lines, shaped like the words they stand in for.
        {voice + "match3_game_remainingstepsvoice",
         [] { return VoiceLine({{4, v::A, 0.16}, {2, v::E, 0.16}, {7, v::U, 0.18}, {5, v::U, 0.32, -2}}); }},
        {voice + "match3_game_passvoice",
         [] { return VoiceLine({{0, v::A, 0.16}, {4, v::O, 0.16}, {7, v::E, 0.16}, {12, v::O, 0.4, 2}}); }},
        {voice + "match3_game_losevoice",
         [] { return VoiceLine({{7, v::A, 0.18}, {5, v::O, 0.18}, {3, v::I, 0.18}, {0, v::A, 0.45, -3}}); }},
        {voice + "match3_game_cjxcw",
         [] { return VoiceLine({{0, v::A, 0.13}, {4, v::I, 0.13}, {7, v::A, 0.13}, {9, v::U, 0.13}, {12, v::A, 0.4, 2}}, 294); }},
        {voice + "match3_game_jcjl",
         [] { return VoiceLine({{0, v::I, 0.15}, {4, v::A, 0.15}, {7, v::U, 0.15}, {11, v::E, 0.38, 1}}, 294); }},
        {voice + "match3_game_gdh", [] { return VoiceLine({{0, v::A, 0.16}, {4, v::E, 0.16}, {9, v::A, 0.36, -2}}); }},
        {voice + "match3_game_lh", [] { return VoiceLine({{0, v::I, 0.18}, {7, v::A, 0.38, -2}}); }},
        {voice + "match3_game_w", [] { return VoiceLine({{0, v::A, 0.55, 7}}); }},
        // Effects.
        {voice + "match3_game_check", [] { return Click(1.0); }},
        {voice + "match3_game_exchangeFinish", [] { return Swoosh(true); }},
        {voice + "match3_game_exchangeunable", [] { return Bonk(); }},
        {voice + "match3_game_jelly", [] { return Squish(); }},
        {voice + "match3_game_continuetoeliminate", [] { return Pop(1.0); }},
        {voice + "match3_game_squarefall", [] { return Tick(); }},
        {voice + "match3_game_Shuffle", [] { return Rattle(); }},
        {voice + "match3_game_createbomb", [] { return PowerUp(); }},
        {voice + "match3_game_bombboom", [] { return Boom(0.7); }},
        {voice + "match3_game_colorbomb", [] { return MagicSweep(); }},
        {voice + "match3_game_colorbombsquareboom", [] { return SparkleBoom(); }},
        {voice + "match3_game_icebroken", [] { return IceCrack(); }},
        {voice + "match3_game_chain", [] { return Clink(); }},
        {voice + "match3_game_hammer", [] { return Thump(); }},
        {voice + "match3_game_remainingstepsmusic", [] { return WarningBeeps(); }},
        {voice + "match3_game_settlement", [] { return Fanfare(true); }},
        {voice + "match3_game_Target", [] { return Bell({84, 88, 91}, 0.08, 0.4); }},
        {voice + "match3_game_losemusic", [] { return SadTune(); }},
        {voice + "match3_game_stary", [] { return StarDing(1.0); }},
    };
}

std::vector<CatalogEntry> BrickClips() {
    // The folder name holds Chinese characters and is part of the resource path, so it must keep
    // its exact spelling and encoding.
    const std::string voice = "DZK/Voice/打砖块ogg/Voice/";
    // Clips that belong together share a recipe and differ in pitch. The three Click entries start
    // at 1400, 1190 and 1680 Hz for 1.0, 0.85 and 1.2, and Bounce(1.3) starts at 910 Hz against
    // 700 for Bounce(1.0).
    return {
        {"DZK/Voice/打砖块ogg/BGM/arkanoid_game_BGM",
         [] { return MusicLoop({57, true, 132, {0, 5, 2, 6, 0, 5, 3, 4, 0, 5, 2, 4}, Lead::Pluck, true, true, 33}); }},
        // Loaded by the game but never played: a short, quiet loop is enough.
        {"DZK/Voice/BGM/BGM",
         [] { return MusicLoop({67, false, 100, {0, 3, 4, 0, 3, 4, 5, 4}, Lead::Bell, false, false, 34}); }},
        {voice + "arkanoid_game_tachwallbrick", [] { return Bounce(1.3); }},
        {voice + "arkanoid_game_tachwall", [] { return Bounce(1.0); }},
        {voice + "arkanoid_game_ballfall", [] { return FallWhistle(); }},
        {voice + "arkanoid_game_broken", [] { return BrickBreak(); }},
        {voice + "arkanoid_game_boombroken", [] { return Boom(0.8); }},
        {voice + "arkanoid_game_stary", [] { return StarDing(1.12); }},
        {voice + "arkanoid_game_lose", [] { return SadTune(); }},
        {voice + "arkanoid_game_pass", [] { return Fanfare(false); }},
        {voice + "arkanoid_game_buy", [] { return Purchase(); }},
        {voice + "arkanoid_game_gold", [] { return Coins(); }},
        {"DZK/Voice/Touch1", [] { return Click(1.0); }},
        {"DZK/Voice/Touch", [] { return Click(0.85); }},
        {"DZK/Voice/Touch2", [] { return Click(1.2); }},
        {"DZK/Voice/Touch3", [] { return Pop(0.9); }},
        {"DZK/Voice/Prohibit", [] { return Buzz(); }},
    };
}

// Link-up and tile-stack clips are scene fields; their paths are named after
// the AudioManager fields they fill.
std::vector<CatalogEntry> SceneClips(const std::string& folder, const Song& music, double pitch) {
    // Music and pitch are captured by value because the recipes run after this function has
    // returned, when a reference to the caller's song would dangle. Pitch raises or lowers the Pop
    // and StarDing tones, but in Bell it scales the ring: 0.9 gives 0.27 seconds instead of 0.3,
    // with the same notes.
    return {
        {folder + "/BGM", [music] { return MusicLoop(music); }},
        {folder + "/selectAudio", [pitch] { return Pop(pitch); }},
        {folder + "/linkupAudio", [pitch] { return Bell({79, 84}, 0.06, 0.3 * pitch); }},
        {folder + "/gameSuccessAudio", [] { return Fanfare(true); }},
        {folder + "/gameOverAudio", [] { return SadTune(); }},
        {folder + "/gameStarScore", [pitch] { return StarDing(pitch); }},
        {folder + "/buyProp", [] { return Purchase(); }},
    };
}

}  // namespace

const std::vector<CatalogEntry>& ClipCatalog() {
    // A static local is filled on the first call, and C++ lets only one thread do it. Later calls
    // return the same list, so references to its entries stay good.
    static const std::vector<CatalogEntry> catalog = [] {
        std::vector<CatalogEntry> all;
        // Takes the part by value so its entries can be moved out. Entries are added as they come,
        // so a path given twice would appear twice.
        auto append = [&all](std::vector<CatalogEntry> part) {
            for (CatalogEntry& entry : part) all.push_back(std::move(entry));
        };
        append(HallClips());
        append(MatchThreeClips());
        append(BrickClips());
        // The link-up and tile-stack groups get the same set of clip names under their own
        // folders; only the song and the pitch set them apart.
        append(SceneClips("SpeedLinkup/Music", {62, false, 118, {0, 4, 5, 3, 0, 4, 1, 4}, Lead::Bell, true, true, 44}, 1.0));
        append(SceneClips("Sheep/Music", {67, false, 96, {0, 3, 0, 4, 5, 3, 4, 0}, Lead::Flute, true, false, 55}, 0.9));
        return all;
    }();
    return catalog;
}

}  // namespace soundgen
