// Runs the built kesh-levelcipher as a user would: stdin to stdout.

#include "foundation/DESEncrypt.h"

#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;
using kesh::test::HeadlessWorld;

// It is 32 characters long; a key of another length, such as "short" below, is refused by the
// tool.
constexpr const char* kKey = "kesh-test-key-0123456789-abcdefg";

// Each test works in the data folder of its own world. Run writes "out" and "err" there and
// overwrites them on the next call, so a test must Read what it needs before it runs the tool
// again.
class LevelCipherToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Beside this test program: both land in the build's bin folder.
        tool = fs::read_symlink("/proc/self/exe").parent_path() / "kesh-levelcipher";
        // A skip inside SetUp also keeps the test body from running, so a build without the tool
        // reports skipped tests instead of failed ones.
        if (!fs::exists(tool)) GTEST_SKIP() << "build kesh-levelcipher first (" << tool << ")";
        // The line end is not part of the key: the tool has to drop it, or its output would differ
        // from Encrypt called with kKey.
        Write("key.txt", std::string(kKey) + "\n");
        Write("settings.json", std::string(R"({"match3": {"cipher_key": ")") + kKey + "\"}}");
    }

    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(world.DataDir() / name, std::ios::binary) << text;
    }
    // A file that can't be opened reads as an empty string, the same as an empty file.
    std::string Read(const std::string& name) const {
        std::ifstream in(world.DataDir() / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Exit status of the tool on input file `in`, output in "out", errors in "err".
    int Run(const std::string& args, const std::string& in) const {
        const fs::path dir = world.DataDir();
        // KESH_SETTINGS is removed so that the developer's own environment can't supply a key.
        // args goes in unquoted for the shell to split into words, which is why file names inside
        // it must come from Path, already in quotes.
        const std::string command = "env -u KESH_SETTINGS '" + tool.string() + "' " + args + " < '" +
                                    (dir / in).string() + "' > '" + (dir / "out").string() + "' 2> '" +
                                    (dir / "err").string() + "'";
        const int status = std::system(command.c_str());
        // The exit code is only defined when the shell ended normally. Otherwise -1 is returned,
        // which matches no status the tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Path(const std::string& name) const { return "'" + (world.DataDir() / name).string() + "'"; }

    HeadlessWorld world;
    fs::path tool;
};

TEST_F(LevelCipherToolTest, EnciphersAndDeciphersWithTheKeyFromEitherSource) {
    const std::string level = R"({"board":[[1,2],[3,4]],"name":"第一关"})";
    Write("level.json", level);
    for (const std::string& keyArgs : {"--key-file " + Path("key.txt"), "--settings " + Path("settings.json")}) {
        SCOPED_TRACE(keyArgs);
        ASSERT_EQ(Run("encrypt " + keyArgs, "level.json"), 0) << Read("err");
        const std::string cipher = Read("out");
        // Exact equality means that the tool writes the cipher text alone, with no line end after
        // it, and that both key sources lead to the same key.
        EXPECT_EQ(cipher, SaveMgr::DESEncrypt::Encrypt(level, kKey));

        Write("level.enc", cipher + "\n");  // a line end after the text is fine
        ASSERT_EQ(Run("decrypt " + keyArgs, "level.enc"), 0) << Read("err");
        EXPECT_EQ(Read("out"), level);
    }
}

TEST_F(LevelCipherToolTest, RefusalsExitNonZeroWithoutShowingTheKey) {
    Write("plain.txt", "hello");
    // As long as kKey, so the refusal has to come from the deciphering and not from the size
    // check.
    Write("other-key.txt", "another-key-for-tests-0123456789");
    Write("short-key.txt", "short");
    Write("made.enc", SaveMgr::DESEncrypt::Encrypt("hello", kKey));
    // The byte E9 opens a three-byte sequence in UTF-8, but a quote follows it, so the text can't
    // be valid.
    Write("latin1.txt", "{\"name\":\"caf\xe9\"}");  // a Latin-1 e acute: no UTF-8
    struct Case {
        const char* name;
        std::string args;
        const char* input;
        int status;
    };
    // Status 2 stands for a wrong command line, status 1 for a key or an input that can't be used.
    // The unknown option carries the key itself, to prove that the complaint doesn't repeat its
    // arguments back.
    const Case cases[] = {
        {"no mode", "--key-file " + Path("key.txt"), "plain.txt", 2},
        {"unknown option", "encrypt --key " + std::string(kKey), "plain.txt", 2},
        {"missing key file", "encrypt --key-file " + Path("none.txt"), "plain.txt", 1},
        {"missing settings file", "encrypt --settings " + Path("none.json"), "plain.txt", 1},
        {"a key of the wrong size", "encrypt --key-file " + Path("short-key.txt"), "plain.txt", 1},
        {"another key", "decrypt --key-file " + Path("other-key.txt"), "made.enc", 1},
        {"not cipher text", "decrypt --key-file " + Path("key.txt"), "plain.txt", 1},
        {"input that is not UTF-8", "encrypt --key-file " + Path("key.txt"), "latin1.txt", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run(c.args, c.input), c.status);
        EXPECT_FALSE(Read("err").empty());
        EXPECT_EQ(Read("err").find(kKey), std::string::npos);
        // A refusal for its key or input must leave no partial output. For a wrong command line
        // the output isn't checked.
        if (c.status == 1) {
            EXPECT_TRUE(Read("out").empty());
        }
    }
}

}  // namespace
