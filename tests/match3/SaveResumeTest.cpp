// Saving a board at rest and resuming it: the restored board equals the
// saved one, and any save that does not fit (cut short, corrupt, another
// user's or level's) starts the level fresh and clears the resume flag.

#include "foundation/DESEncrypt.h"
#include "foundation/Hall_DataMgr.h"
#include "match3/Eliminate_BlockMgr.h"
#include "match3/Eliminate_MenuMgr.h"
#include "match3/Eliminate_SaveMgr.h"
#include "match3/Eliminate_TerrainMgr.h"
#include "platform/services/Crypto.h"
#include "platform/services/Files.h"
#include "platform/services/Prefs.h"
#include "platform/services/Settings.h"
#include "tests/match3/BoardFixture.h"

#include <filesystem>
#include <fstream>
#include <functional>

namespace match3_test {
namespace {

using Eliminate_Save::Eliminate_SaveData;

constexpr int kLevel = 14;  // ice and jelly

// Read from the settings on each call. Reading and writing in these tests use the same key, so a
// spoiled save differs in its content and not in its encryption.
std::string Key() { return engine::Settings::String("/match3/cipher_key"); }

// Plays a real level until the board saves itself, then changes the file or the flag and starts
// the level again. A fresh start and a resume are told apart by comparing what createSave gives
// for the new board with the saved data.
class SaveResumeTest : public BoardFixture {
protected:
    // The user must be set before a level starts, since the id goes into the save and into the key
    // of the attempt counter.
    SaveResumeTest() { Hall_DataMgr::UserID = "1000001"; }

    // One swap that makes a run, played as a swipe; false when none was found.
    bool PlayAMove() {
        // Gives the colour code of a cell that can be swapped, and 0 for a special, a target block
        // or a block held by its terrain.
        auto colour = [&](int r, int c) {
            const int code = Code(r, c);
            return code >= 2001 && code <= 2005 && Board().TerrainMgr->isMoveTerrain(r, c) ? code : 0;
        };
        // Counts the run through one cell, across in h and down in w, each starting at 1 for the
        // cell itself. Two equal neighbours on the left give h = 3, which is a run. The test on v
        // keeps a row of zeros from passing as one.
        auto runAt = [&](const std::function<int(int, int)>& at, int r, int c) {
            const int v = at(r, c);
            int h = 1, w = 1;
            for (int k = c - 1; k >= 0 && at(r, k) == v; --k) ++h;
            for (int k = c + 1; k < 8 && at(r, k) == v; ++k) ++h;
            for (int k = r - 1; k >= 0 && at(k, c) == v; --k) ++w;
            for (int k = r + 1; k < 8 && at(k, c) == v; ++k) ++w;
            return v && (h >= 3 || w >= 3);
        };
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                // Looking only to the next column and the next row covers each neighbouring pair
                // once, because a swap is the same from both sides.
                for (auto [dr, dc] : {std::pair{0, 1}, std::pair{1, 0}}) {
                    const int r2 = r + dr, c2 = c + dc;
                    if (r2 > 7 || c2 > 7 || !colour(r, c) || !colour(r2, c2)) continue;
                    // Shows the board as it would be after the swap without touching it, so moves
                    // can be tried without playing them.
                    auto swapped = [&](int rr, int cc) {
                        if (rr == r && cc == c) return colour(r2, c2);
                        if (rr == r2 && cc == c2) return colour(r, c);
                        return colour(rr, cc);
                    };
                    // Either of the two moved blocks may complete the run, so both cells are
                    // checked before the pair is dropped.
                    if (!runAt(swapped, r, c) && !runAt(swapped, r2, c2)) continue;
                    Swipe(r, c, dc ? engine::Vec2{70.0f, 0.0f} : engine::Vec2{0.0f, -70.0f});
                    return true;
                }
            }
        }
        return false;
    }

    // The saved game as the file holds it.
    std::optional<Eliminate_SaveData> SavedFile() const {
        // Gives nothing both when there is no file and when the decrypted text is not a complete
        // save. Decrypting can also throw a CryptoError, which is not caught here.
        const auto text = engine::Files::ReadData(Eliminate_SaveMgr::kSaveFile);
        if (!text) return std::nullopt;
        return Eliminate_Save::ReadSave(SaveMgr::DESEncrypt::Decrypt(*text, Key())).value;
    }

    void WriteSave(const Eliminate_SaveData& save) const {
        // Goes through the normal encryption, so the level start gets past decrypting and has to
        // judge the content itself.
        ASSERT_TRUE(engine::Files::WriteData(Eliminate_SaveMgr::kSaveFile,
                                             SaveMgr::DESEncrypt::Encrypt(Eliminate_Save::WriteSave(save), Key())));
    }

    // Throws the board away and starts the level again, as a new run of the app does.
    eliminate_menu& Restart() {
        // The old board must be gone before the level starts again, hence the frame after the
        // destruction.
        hw_.World().Destroy(board_->GetNode());
        hw_.Frames(1);
        eliminate_menu* menu = StartLevel(kLevel);
        if (!menu) throw std::runtime_error("level refused");
        return *menu;
    }

    // A board mid-level, saved by the board itself when it came to rest.
    Eliminate_SaveData PlayAndSave() {
        EXPECT_NE(StartLevel(kLevel), nullptr);
        Settle();
        EXPECT_TRUE(PlayAMove());
        Settle();
        EXPECT_TRUE(PlayAMove());
        Settle();
        // No test code asked for this save: the board wrote it on coming to rest and set the
        // resume flag with it.
        EXPECT_GT(Board().SaveMgr->saveCount, 0);
        EXPECT_TRUE(Eliminate_SaveMgr::IsResumeFlagSet());
        auto saved = SavedFile();
        EXPECT_TRUE(saved);
        // If no save could be read, the failure is already recorded and an empty one is returned,
        // so the test does not read a missing value.
        return saved.value_or(Eliminate_SaveData{});
    }

    // Restarts the level, so the current board is lost with each call. User and level are left out
    // of the comparison, which lets a file without them count as resumed.
    bool ResumesInto(const Eliminate_SaveData& saved) {
        const Eliminate_SaveData now = Restart().SaveMgr->createSave();
        return now.typeList == saved.typeList && now.terrainList == saved.terrainList &&
               now.numberOfSteps == saved.numberOfSteps && now.score == saved.score &&
               now.eliminateType == saved.eliminateType;
    }

    // Compares field by field, so a failure names the part that differs, which the single result
    // of ResumesInto cannot do.
    static void ExpectSame(const Eliminate_SaveData& a, const Eliminate_SaveData& b) {
        EXPECT_EQ(a.typeList, b.typeList);
        EXPECT_EQ(a.terrainList, b.terrainList);
        EXPECT_EQ(a.numberOfSteps, b.numberOfSteps);
        EXPECT_EQ(a.eliminateType, b.eliminateType);
        EXPECT_EQ(a.score, b.score);
    }
};

TEST_F(SaveResumeTest, AResumedBoardEqualsTheSavedOne) {
    const Eliminate_SaveData saved = PlayAndSave();
    EXPECT_LT(saved.numberOfSteps, 30);
    EXPECT_GT(saved.score, 0);
    EXPECT_EQ(saved.uid, "1000001");
    EXPECT_EQ(saved.level, kLevel);
    ExpectSame(Board().SaveMgr->createSave(), saved);

    // The counter is kept per user and level, with both in the key.
    const std::string countKey = "1000001Eliminate_Level14_Count";
    const int attempts = engine::Prefs::GetInt(countKey);
    eliminate_menu& resumed = Restart();
    ExpectSame(resumed.SaveMgr->createSave(), saved);
    EXPECT_EQ(engine::Prefs::GetInt(countKey), attempts);  // a resume is no new attempt
    EXPECT_EQ(resumed.MenuMgr->getTargetStr(), saved.eliminateType);

    // The resumed board plays on.
    Settle();
    // The next move shows that the restored board can really be played and is not only equal in
    // its data.
    EXPECT_TRUE(PlayAMove());
    Settle();
    EXPECT_LT(Board().MenuMgr->numberOfSteps, saved.numberOfSteps);
}

TEST_F(SaveResumeTest, SavesThatDoNotFitStartFreshAndClearTheFlag) {
    const Eliminate_SaveData good = PlayAndSave();
    struct Case {
        const char* name;
        std::function<void(Eliminate_SaveData&)> spoil;
    };
    // Each case spoils one thing in a good save, so a wrongly accepted one points to the check
    // that missed it. Column 8 is just past the last column, 7. The case with 99 left names the
    // level's own targets but more than the 8 it asks for.
    const std::vector<Case> cases = {
        {"row 9", [](Eliminate_SaveData& s) { s.typeList[0].Row = 9; }},
        {"column 8", [](Eliminate_SaveData& s) { s.typeList[0].Col = 8; }},
        {"unknown block", [](Eliminate_SaveData& s) { s.typeList[0].Type = 2011; }},
        {"unknown terrain", [](Eliminate_SaveData& s) { s.terrainList[0].Type = 1009; }},
        {"a block short", [](Eliminate_SaveData& s) { s.typeList.pop_back(); }},
        {"a terrain too many", [](Eliminate_SaveData& s) { s.terrainList.push_back({0, 0, 1000}); }},
        {"two blocks in a cell", [](Eliminate_SaveData& s) { s.typeList[1].Row = s.typeList[0].Row, s.typeList[1].Col = s.typeList[0].Col; }},
        {"another level's targets", [](Eliminate_SaveData& s) { s.eliminateType = "2005-3"; }},
        {"bad target text", [](Eliminate_SaveData& s) { s.eliminateType = "1001-"; }},
        {"more left than the level asks", [](Eliminate_SaveData& s) { s.eliminateType = "1001-99~1002-8"; }},
        {"negative steps", [](Eliminate_SaveData& s) { s.numberOfSteps = -1; }},
        {"another user", [](Eliminate_SaveData& s) { s.uid = "1000002"; }},
        {"another level", [](Eliminate_SaveData& s) { s.level = 15; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Eliminate_SaveData save = good;
        c.spoil(save);
        WriteSave(save);
        // The previous case cleared the flag. Without setting it again the level would start fresh
        // without looking at the save, and the case would pass for the wrong reason.
        engine::Prefs::SetInt(Eliminate_SaveMgr::FlagKey(), 1);
        EXPECT_FALSE(ResumesInto(good));
        EXPECT_FALSE(Eliminate_SaveMgr::IsResumeFlagSet());
        EXPECT_EQ(Board().MenuMgr->numberOfSteps, 30);  // the level's own start
        EXPECT_EQ(Board().MenuMgr->getTargetStr(), "1001-8~1002-8");
    }
    // An older file without user and level still resumes.
    Eliminate_SaveData old = good;
    // User and level are optional in the save. A wrong value is refused above, but a missing one
    // is accepted.
    old.uid.reset();
    old.level.reset();
    WriteSave(old);
    engine::Prefs::SetInt(Eliminate_SaveMgr::FlagKey(), 1);
    EXPECT_TRUE(ResumesInto(good));
    // No file at all.
    ASSERT_TRUE(engine::Files::DeleteData(Eliminate_SaveMgr::kSaveFile));
    engine::Prefs::SetInt(Eliminate_SaveMgr::FlagKey(), 1);
    EXPECT_FALSE(ResumesInto(good));
    EXPECT_FALSE(Eliminate_SaveMgr::IsResumeFlagSet());
}

TEST_F(SaveResumeTest, ASaveCutAtAnyByteFallsBackToAFreshStart) {
    const Eliminate_SaveData good = PlayAndSave();
    // The cipher text is copied once, because the restarts below can replace the file.
    const std::string cipher = *engine::Files::ReadData(Eliminate_SaveMgr::kSaveFile);
    const std::string plain = Eliminate_Save::WriteSave(good);
    // Every cut, through the reader: the cipher text and the JSON under a good cipher.
    for (size_t cut = 0; cut < cipher.size(); ++cut) {
        try {
            EXPECT_FALSE(Eliminate_Save::ReadSave(SaveMgr::DESEncrypt::Decrypt(cipher.substr(0, cut), Key())).value) << cut;
        } catch (const engine::CryptoError&) {
        }
    }
    // The loop stops before the full length, since the whole text is a valid save.
    for (size_t cut = 0; cut < plain.size(); ++cut) {
        EXPECT_FALSE(Eliminate_Save::ReadSave(plain.substr(0, cut)).value) << cut;
    }
    // A table of cuts through the whole board start.
    for (size_t cut : {size_t{0}, size_t{1}, size_t{16}, cipher.size() / 2, cipher.size() - 5, cipher.size() - 1}) {
        SCOPED_TRACE(cut);
        ASSERT_TRUE(engine::Files::WriteData(Eliminate_SaveMgr::kSaveFile, cipher.substr(0, cut)));
        engine::Prefs::SetInt(Eliminate_SaveMgr::FlagKey(), 1);
        EXPECT_FALSE(ResumesInto(good));
        EXPECT_FALSE(Eliminate_SaveMgr::IsResumeFlagSet());
    }
    // Here the JSON is cut first and encrypted afterwards, so decryption succeeds and only the
    // reader can notice the loss.
    for (size_t cut : {size_t{1}, plain.size() / 3, plain.size() - 1}) {
        SCOPED_TRACE(cut);
        ASSERT_TRUE(engine::Files::WriteData(Eliminate_SaveMgr::kSaveFile, SaveMgr::DESEncrypt::Encrypt(plain.substr(0, cut), Key())));
        engine::Prefs::SetInt(Eliminate_SaveMgr::FlagKey(), 1);
        EXPECT_FALSE(ResumesInto(good));
    }
}

TEST_F(SaveResumeTest, AWriteThatFailsOrStopsHalfWayKeepsThePreviousSave) {
    const Eliminate_SaveData good = PlayAndSave();
    const std::string before = *engine::Files::ReadData(Eliminate_SaveMgr::kSaveFile);
    // The temporary file cannot be made: the write fails and the old save stays.
    const auto temp = hw_.DataDir() / (std::string(Eliminate_SaveMgr::kSaveFile) + ".tmp");
    // A directory under the name of the temporary file keeps the write from creating it.
    std::filesystem::create_directory(temp);
    // The changed score makes the new save differ from the old one. Without it, a write that did
    // go through would look the same in the check below.
    Board().MenuMgr->score += 500;
    Board().SaveMgr->setSave();
    EXPECT_EQ(*engine::Files::ReadData(Eliminate_SaveMgr::kSaveFile), before);
    // The directory must go so that a partial file can take the same name.
    std::filesystem::remove(temp);
    // A crash mid-write leaves a partial temporary file; the save itself is whole.
    std::ofstream(temp) << before.substr(0, before.size() / 2);
    // The restart must read the save itself and pay no heed to the partial file beside it.
    EXPECT_TRUE(ResumesInto(good));
}

}  // namespace
}  // namespace match3_test

namespace match3_test {
namespace {

// Starts levels again and again without winning and reads which colour mode each start picked from
// the block manager's randType.
class AttemptTest : public BoardFixture {
protected:
    AttemptTest() { Hall_DataMgr::UserID = "1000001"; }
    int StartAgain(int level) {
        // The first call has no board to remove. Later calls clear the old one before starting
        // again.
        if (board_) {
            hw_.World().Destroy(board_->GetNode());
            hw_.Frames(1);
        }
        eliminate_menu* menu = StartLevel(level);
        // A refused level gives -1, which none of the expected modes equals.
        return menu ? menu->BlockMgr->randType : -1;
    }
};

TEST_F(AttemptTest, TheFifthStartWithoutAWinUsesEasyColoursAndChallengeLevelsAreNotCounted) {
    // A braced list is evaluated from left to right, so the entries stand in the order of the
    // starts.
    const std::vector<int> modes = {StartAgain(5), StartAgain(5), StartAgain(5), StartAgain(5), StartAgain(5), StartAgain(5)};
    // The first four starts use mode 2, and the fifth and sixth use mode 1, the easy colours.
    EXPECT_EQ(modes, (std::vector<int>{2, 2, 2, 2, 1, 1}));
    // Six starts leave the counter at 4, so it stops rising once the easy mode is reached.
    EXPECT_EQ(engine::Prefs::GetInt("1000001Eliminate_Level5_Count"), 4);
    // Five starts would be enough to reach the easy mode on a counted level. Level 10001 stays at
    // mode 2 and writes no counter at all.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(StartAgain(10001), 2);
    EXPECT_FALSE(engine::Prefs::Has("1000001Eliminate_Level10001_Count"));
}

}  // namespace
}  // namespace match3_test
