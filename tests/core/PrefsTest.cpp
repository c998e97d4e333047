/*
 * Checks the preference store, the file calls for the data folder and one setting, using real
 * files in the headless world's data folder. The store tests set values and then open the same
 * path again, so what they read back is what reached the disk. The file tests mix immediate and
 * background writes, with FlushWrites as the point where pending writes are finished and failures
 * come to light.
 */
#include "platform/services/Files.h"
#include "platform/services/Prefs.h"
#include "platform/services/Settings.h"

#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

namespace Prefs = engine::Prefs;
using kesh::test::HeadlessWorld;

TEST(Prefs, ValuesSurviveReopeningTheStoreAndKeepTheirTypes) {
    HeadlessWorld hw;
    // The values below are set before Open is called, so this has to be the path the store already
    // writes to.
    const auto file = hw.DataDir() / "prefs.json";
    Prefs::SetInt("Music", 1);
    Prefs::SetFloat("Volume", 0.5f);
    // A float without a fraction must stay a float: GetFloat gives 2.0, and GetInt gives its
    // default of -7 instead of 2.
    Prefs::SetFloat("Whole", 2.0f);
    Prefs::SetString("Auth", "tok");
    Prefs::SetInt("Gone", 3);
    Prefs::Delete("Gone");

    Prefs::Open(file);  // as a new process would
    EXPECT_EQ(Prefs::GetInt("Music"), 1);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Volume"), 0.5f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Whole"), 2.0f);
    EXPECT_EQ(Prefs::GetString("Auth"), "tok");
    EXPECT_FALSE(Prefs::Has("Gone"));
    EXPECT_EQ(Prefs::GetInt("Auth", -7), -7) << "a key read as another type gives the default";
    EXPECT_EQ(Prefs::GetInt("Whole", -7), -7);

    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits. What is left must be read and write for the owner and
    // nothing for anyone else.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(Prefs, ADamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    HeadlessWorld hw;
    const auto file = hw.DataDir() / "damaged.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before Open
    // reads it.
    std::ofstream(file) << "{\"Music\": 1,";  // cut short
    Prefs::Open(file);
    EXPECT_FALSE(Prefs::Has("Music"));
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".corrupt"));
    EXPECT_TRUE(hw.Log().Contains("damaged"));
    // The 0 differs from the default of 5 asked for below, so reading 0 proves that the fresh
    // store was saved.
    Prefs::SetInt("Music", 0);
    Prefs::Open(file);
    EXPECT_EQ(Prefs::GetInt("Music", 5), 0);
}

TEST(Files, NamesStayInsideTheDataFolder) {
    HeadlessWorld hw;
    EXPECT_TRUE(engine::Files::WriteData("EliminateSave.json", "x"));
    EXPECT_EQ(engine::Files::ReadData("EliminateSave.json"), "x");
    // The last name starts inside the folder but climbs out of it: a/../../b comes down to ../b.
    for (const char* bad : {"", "../escape", "/etc/passwd", "a/../../b"}) {
        EXPECT_FALSE(engine::Files::WriteData(bad, "x")) << bad;
    }
    EXPECT_TRUE(engine::Files::DeleteData("EliminateSave.json"));
    EXPECT_FALSE(engine::Files::DataExists("EliminateSave.json"));
}

TEST(Settings, DefaultCipherKeyFitsAes256) {
    // A 256-bit key is 32 bytes.
    EXPECT_EQ(engine::Settings::String("/match3/cipher_key").size(), 32u);
}

// Background writes: the latest bytes of a file win, readers of the data
// folder see them without waiting on their own, and a failed write is told.
TEST(Files, BackgroundWritesLandLatestFirstAndReadersSeeThem) {
    HeadlessWorld hw;
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(engine::Files::WriteDataLater("EliminateSave.json", std::to_string(i)));
    EXPECT_EQ(engine::Files::ReadData("EliminateSave.json"), "49");
    EXPECT_FALSE(engine::Files::WriteDataLater("../escape", "x"));

    engine::Files::WriteDataLater("EliminateSave.json", "later");
    engine::Files::WriteData("EliminateSave.json", "now");  // an older pending write must not land after it
    EXPECT_TRUE(engine::Files::FlushWrites());
    EXPECT_EQ(engine::Files::ReadFile(hw.DataDir() / "EliminateSave.json"), "now");

    std::ofstream(hw.DataDir() / "plain") << "a file, not a folder";
    // The name plain is taken by a file, so it cannot serve as a folder and the write fails.
    engine::Files::WriteDataLater("plain/save.json", "x");
    EXPECT_FALSE(engine::Files::FlushWrites());
    EXPECT_TRUE(engine::Files::FlushWrites()) << "the failure is told once";
}
