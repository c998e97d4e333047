// The kesh-server program itself: its first line, a seed file, a clean stop
// on SIGTERM, and a refusal to start on unusable tables.

#include "tests/server/ServerFixture.h"

#include "server/SecureRandom.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace server::testing {
namespace {

// Without KESH_BUILD_DIR the path is relative to the directory the test runs in.
std::filesystem::path ServerBinary() {
    const char* dir = std::getenv("KESH_BUILD_DIR");
    return std::filesystem::path(dir != nullptr ? dir : "build") / "bin" / "kesh-server";
}

struct Process {
    pid_t pid = -1;
    FILE* out = nullptr;  // the child's stdout
};

// Forks and runs args[0] with its stdout on a pipe; stderr stays shared with the test. A failed
// pipe or fork leaves pid at -1, which callers catch with ASSERT_GT before using it.
Process Spawn(const std::vector<std::string>& args) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only if execv fails. _exit skips the exit handlers and stdio buffers copied from
        // the test process, which exit would run a second time.
        _exit(127);
    }
    // While the parent held this write end, fgets would never see end of file after the child
    // exits.
    close(pipeFds[1]);
    return {pid, fdopen(pipeFds[0], "r")};
}

// Waits for the child and reaps it. Death by a signal gives -1, so it can't pass for an exit code.
int WaitExit(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ServerProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("kesh-server-proc-" + RandomHex(6));
        std::filesystem::create_directories(dir);
        // A skip here bypasses the test body, but TearDown still runs and removes the directory.
        if (!std::filesystem::exists(ServerBinary())) GTEST_SKIP() << "kesh-server not built";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(ServerProcessTest, PrintsItsPortFirstServesTheSeedAndStopsOnSigterm) {
    const std::filesystem::path seed = dir / "seed.json";
    std::ofstream(seed) << R"({"users":[{"unique_id":"u_test_demo","token":"demo-token","coin":4321}]})";
    Process p = Spawn({ServerBinary().string(), "--port", "0", "--db", (dir / "db.sqlite").string(), "--assets",
                       (SourceDir() / "assets").string(), "--seed-file", seed.string()});
    ASSERT_GT(p.pid, 0);
    char line[128] = {};
    // Blocks until the child prints a line or closes stdout, so no sleep is needed before
    // connecting.
    ASSERT_NE(fgets(line, sizeof(line), p.out), nullptr);
    int port = 0;
    ASSERT_EQ(sscanf(line, "listening on 127.0.0.1:%d", &port), 1) << line;

    httplib::Client client("127.0.0.1", port);
    const httplib::Result result = client.Post("/app/game/check_product", httplib::Headers{{"Auth", "demo-token"}},
                                               "", "application/x-www-form-urlencoded");
    ASSERT_TRUE(result);
    EXPECT_EQ(json::parse(result->body)["data"]["coin"], 4321);

    kill(p.pid, SIGTERM);
    // 0 means the program handled SIGTERM and returned normally; the signal's default action would
    // give -1.
    EXPECT_EQ(WaitExit(p.pid), 0);
    fclose(p.out);
}

TEST_F(ServerProcessTest, RefusesToStartOnABrokenTable) {
    const std::filesystem::path csv = dir / "assets" / "Common" / "CSV";
    std::filesystem::create_directories(csv);
    for (const char* name : {"Common_BigLevel.csv", "Common_Level.csv", "Common_RankLevel.csv", "Common_PropTable.csv"}) {
        std::filesystem::copy_file(SourceDir() / "assets" / "Common" / "CSV" / name, csv / name);
    }
    // The tables are unchanged copies up to here, so this added row is the one thing that can
    // cause the refusal.
    std::ofstream(csv / "Common_Level.csv", std::ios::app) << "141,4,1,1,1~5;,,8,21\r\n";
    Process p = Spawn({ServerBinary().string(), "--port", "0", "--db", (dir / "db.sqlite").string(), "--assets",
                       (dir / "assets").string()});
    ASSERT_GT(p.pid, 0);
    EXPECT_EQ(WaitExit(p.pid), 1);
    char line[128] = {};
    // The child has exited, so this reads whatever it left in the pipe, or meets end of file at
    // once.
    EXPECT_EQ(fgets(line, sizeof(line), p.out), nullptr);  // never claimed to listen
    fclose(p.out);
}

TEST_F(ServerProcessTest, BadArgumentsShowTheUsage) {
    Process p = Spawn({ServerBinary().string(), "--port", "0"});
    // Exit code 2 sets a usage error apart from the 1 given for unusable tables.
    EXPECT_EQ(WaitExit(p.pid), 2);
    fclose(p.out);
}

}  // namespace
}  // namespace server::testing
