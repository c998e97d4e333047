// The database and its WAL files hold real names and ID numbers: only their
// owner may read them, however the process's umask is set and whatever
// modes an older run left behind.

#include "server/Database.h"
#include "tests/server/ServerFixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace server::testing {
namespace {

class DatabaseFilesTest : public ServerTest {
protected:
    void SetUp() override {
        oldMask_ = umask(022);
        ServerTest::SetUp();
    }
    void TearDown() override {
        ServerTest::TearDown();
        umask(oldMask_);
    }
    static unsigned Mode(const std::string& path) {
        struct stat info {};
        if (stat(path.c_str(), &info) != 0) return 0;
        return info.st_mode & 07777;
    }
    mode_t oldMask_ = 0;
};

TEST_F(DatabaseFilesTest, AreOwnerOnly) {
    const std::string db = DbPath().string();
    struct Case {
        const char* what;
        bool loosenFirst;
    };
    for (const Case& c : {Case{"created by this run", false}, Case{"left readable by an older run", true}}) {
        SCOPED_TRACE(c.what);
        if (c.loosenFirst) {
            for (const char* suffix : {"", "-wal", "-shm"}) chmod((db + suffix).c_str(), 0644);
            Restart();
        }
        Login("owner");  // a write, so the WAL files exist
        for (const char* suffix : {"", "-wal", "-shm"}) {
            EXPECT_EQ(Mode(db + suffix), 0600u) << db << suffix;
        }
    }
}

// Another program (the sqlite3 shell, a backup) opening the database and
// closing it again must find the server's connections there and leave the
// WAL alone: a connection opened later must not drop the locks of those
// already open.
TEST(DatabaseLocks, SurviveAnotherProcessClosingTheDatabase) {
    const auto dir = std::filesystem::temp_directory_path() / ("kesh-db-locks-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "server.db").string();
    {
        Database writer(path);
        writer.Exec("CREATE TABLE t (v INTEGER)");
        writer.Exec("INSERT INTO t VALUES (7)");
        Database reader(path, Database::Role::Reader);  // opened after the writer, as the pool does

        // A fresh program: a forked child would share this process's idea
        // of which locks it holds.
        const std::string shell = "sqlite3 '" + path + "' 'SELECT count(*) FROM t' >/dev/null";
        ASSERT_EQ(std::system(shell.c_str()), 0);

        EXPECT_TRUE(std::filesystem::exists(path + "-wal")) << "the other process took the WAL away";
        for (Database* db : {&writer, &reader}) {
            Statement read = db->Prepare("SELECT v FROM t");
            ASSERT_TRUE(read.Step());
            EXPECT_EQ(read.Int(0), 7);
        }
        writer.Exec("INSERT INTO t VALUES (8)");
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace server::testing
