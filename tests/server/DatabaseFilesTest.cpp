// The database and its WAL files hold real names and ID numbers: only their
// owner may read them, however the process's umask is set and whatever
// modes an older run left behind.

#include "tests/server/ServerFixture.h"

#include <sys/stat.h>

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

}  // namespace
}  // namespace server::testing
