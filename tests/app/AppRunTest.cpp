// The kesh program itself, started as a player or a script writer would:
// the first scene, --scene, --help and a script file that cannot be read.
// Headless and --fast, against a server address nothing listens on.

#include "tests/support/ChildProcess.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using kesh::test::ChildProcess;
using kesh::test::HeadlessWorld;

constexpr double kRunLimit = 60.0;  // wall-clock guard only; the scripts run on the virtual clock

// Each test gets a private temporary folder that holds its settings, its script and the program's
// data folder. The cases inside one test share it, so a later run of kesh starts with whatever an
// earlier one left in data.
class AppRun : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp creates the folder and overwrites the six X characters in place, which is why
        // the pattern is a writable string and dir_ is set only after the call.
        std::string pattern = (fs::temp_directory_path() / "kesh-app-XXXXXX").string();
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        dir_ = pattern;
        // Port 1 on loopback: every request is refused at once.
        std::ofstream(dir_ / "settings.json") << R"({"server": {"release_url": "http://127.0.0.1:1",
                                                                 "test_url": "http://127.0.0.1:1"}})";
    }
    void TearDown() override {
        // The error_code overloads keep a missing locked.txt from throwing, since only one test
        // creates it. Its permissions go back before the folder is removed.
        std::error_code ec;
        fs::permissions(dir_ / "locked.txt", fs::perms::owner_all, ec);
        fs::remove_all(dir_, ec);
    }

    fs::path WriteScript(const std::string& text) {
        const fs::path file = dir_ / "script.txt";
        // Replaces the script of an earlier call. The temporary stream is closed at the end of
        // this statement, so the whole text is on disk before kesh is started.
        std::ofstream(file) << text;
        return file;
    }

    // Runs kesh headless with the test's settings and data folder.
    std::pair<int, std::string> Kesh(std::vector<std::string> args) {
        std::vector<std::string> argv = {(HeadlessWorld::BuildDir() / "bin/kesh").string(), "--headless", "--fast",
                                         "--settings", (dir_ / "settings.json").string(), "--data-dir",
                                         (dir_ / "data").string()};
        argv.insert(argv.end(), args.begin(), args.end());
        ChildProcess kesh(argv);
        EXPECT_TRUE(kesh.Started()) << kesh.Error();
        // No status after the limit becomes -1 below, which matches none of the exit codes (0, 1
        // and 2) the tests expect, so the caller's check fails too.
        const std::optional<int> status = kesh.Wait(kRunLimit);
        EXPECT_TRUE(status) << "kesh did not finish:\n" << kesh.Output();
        return {status.value_or(-1), kesh.Output()};
    }

    fs::path dir_;
};

TEST_F(AppRun, StartsAtLoginOrAtTheSceneAskedFor) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string script;
        int status;
        std::string output;  // a fragment of what it prints
    };
    // The exit codes keep two kinds of failure apart: 1 is a script that ran and met a failed
    // expectation, 2 is a request that could not be carried out, such as an unknown scene or
    // command. Fragments are matched anywhere in the output, so lines around them do not matter.
    const Case cases[] = {
        {"no server: the login page with the network alert", {},
         "wait-scene Login 5\nwait-text */Login/Alert/BG/title 网络错误 30\n"
         "wait-node */loginPage/BG/showLayout/Button_wechat 5\n",
         0, ""},
        {"the gallery", {"--scene", "Gallery"}, "wait-scene Gallery 5\nwait-node Canvas/Candies/grid/candy_red 5\n", 0,
         ""},
        {"the popup demo", {"--scene", "PopupDemo"}, "wait-scene PopupDemo 5\nexpect-scene PopupDemo\n", 0, ""},
        {"no such scene", {"--scene", "Nowhere"}, "quit\n", 2, "no scene named Nowhere"},
        {"a failed expectation names the file and line", {}, "wait-scene Login 5\nexpect-scene Hall\n", 1,
         "script.txt:2 (expect-scene): expected scene Hall but the scene is Login"},
        {"a bad command names the file and line", {}, "# start\nwait-scene Login\njump\n", 2,
         "script.txt:3: unknown command \"jump\""},
        {"dump prints the tree", {"--scene", "Gallery"}, "wait-scene Gallery 5\ndump Canvas/Candies/grid\n", 0,
         "grid [on]\n  candy_blue [on]\n  candy_green [on]"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--script", WriteScript(c.script).string()});
        const auto [status, output] = Kesh(args);
        EXPECT_EQ(status, c.status) << c.what << "\n" << output;
        EXPECT_NE(output.find(c.output), std::string::npos) << c.what << "\n" << output;
    }
}

TEST_F(AppRun, TheDataFolderIsOwnerOnlyAndAnUnfinishedPrefsWriteIsDropped) {
    // A folder left open by an older build, with a temp file from a killed write.
    const fs::path data = dir_ / "data";
    // The folder is made before kesh runs, so the program has to tighten one it did not create.
    // The explicit chmod gives 0755 whatever the umask is.
    fs::create_directories(data);
    ::chmod(data.c_str(), 0755);
    std::ofstream(data / "prefs.json") << R"({"Music":1})";
    std::ofstream(data / "prefs.json.tmp") << R"({"Mus)";
    const auto [status, output] = Kesh({"--script", WriteScript("quit\n").string()});
    EXPECT_EQ(status, 0) << output;
    struct stat st {};
    ASSERT_EQ(::stat(data.c_str(), &st), 0);
    // The mask leaves out the file type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_FALSE(fs::exists(data / "prefs.json.tmp"));
    // The finished prefs.json has to survive the clean-up. Only the key is looked for, so kesh may
    // rewrite the file in another layout.
    std::ifstream prefs(data / "prefs.json");
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(prefs), {}).find("\"Music\""), std::string::npos);
}

TEST_F(AppRun, AScriptThatCannotBeReadSaysWhyAndFails) {
    struct Case {
        fs::path script;
        std::string reason;
    };
    // The reasons are the system's own error texts, so the message tells a wrong path from a wrong
    // permission.
    std::vector<Case> cases = {
        {dir_, "Is a directory"},
        {dir_ / "missing.txt", "No such file or directory"},
    };
    if (::geteuid() != 0) {  // root reads any file
        std::ofstream(dir_ / "locked.txt") << "quit\n";
        // Permissions are dropped only after the text is written; TearDown gives them back.
        fs::permissions(dir_ / "locked.txt", fs::perms::none);
        cases.push_back({dir_ / "locked.txt", "Permission denied"});
    }
    for (const Case& c : cases) {
        const auto [status, output] = Kesh({"--script", c.script.string()});
        EXPECT_EQ(status, 2) << c.script;
        EXPECT_NE(output.find("cannot read script " + c.script.string() + ": " + c.reason), std::string::npos)
            << output;
    }
}

TEST_F(AppRun, HelpNamesEveryOptionAndScriptCommand) {
    const auto [status, output] = Kesh({"--help"});
    EXPECT_EQ(status, 0);
    const char* words[] = {"--headless", "--fast",     "--frames",    "--script",       "--data-dir",
                           "--settings", "--seed",     "--scene",     "--help",         "frames N",
                           "seconds S",  "tap PATH",   "drag PATH",   "type PATH",      "key back",
                           "wait-scene", "wait-node",  "wait-gone",   "wait-text PATH", "expect-text",
                           "expect-scene", "dump [PATH]", "screenshot FILE.png", "quit"};
    for (const char* word : words) EXPECT_NE(output.find(word), std::string::npos) << word;
    // One line an option.
    for (const char* option : {"--headless", "--fast", "--frames", "--script", "--data-dir", "--settings", "--seed",
                               "--scene", "--help"}) {
        // The line break and two spaces in front rule out a mention in the middle of a sentence,
        // and the space behind rules out a longer name that starts the same way.
        EXPECT_NE(output.find("\n  " + std::string(option) + " "), std::string::npos) << option;
    }
}

}  // namespace
