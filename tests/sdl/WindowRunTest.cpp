// One run in a real window: kesh under Xvfb opens its SDL window with the x11
// driver, reaches the login page (the network alert up, no server listens)
// and writes a screenshot read back from the window's renderer.

#include "platform/assets/Texture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/PictureCheck.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include <poll.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using kesh::test::ChildProcess;

constexpr const char* kXvfb = "/usr/bin/Xvfb";

// The display number Xvfb writes to its -displayfd once it accepts clients;
// empty when it does not within the time.
std::string ReadDisplay(int fd, double seconds) {
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        char ch = 0;
        if (::read(fd, &ch, 1) != 1) break;  // Xvfb exited
        if (ch == '\n') return number;
        number += ch;
    }
    return "";
}

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "kesh-window-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

TEST(WindowRun, ReachesTheLoginPageInARealX11Window) {
    if (!fs::exists(kXvfb)) GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs xvfb)";
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    ChildProcess xvfb({kXvfb, "-displayfd", "3", "-screen", "0", "720x1280x24", "-nolisten", "tcp"}, {.env = {}, .fd3 = pipe[1]});
    ::close(pipe[1]);
    const std::string display = xvfb.Started() ? ReadDisplay(pipe[0], 20.0) : "";
    ::close(pipe[0]);
    if (display.empty()) GTEST_SKIP() << "Xvfb could not start: " << xvfb.Error() << xvfb.Output();

    TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    std::ofstream(dir.Path() / "settings.json")
        << R"({"server": {"release_url": "http://127.0.0.1:1", "test_url": "http://127.0.0.1:1"}})";
    const fs::path shot = dir.Path() / "window-login.png";
    std::ofstream(dir.Path() / "window.txt") << "wait-scene Login 10\n"
                                                "wait-text */Login/Alert/BG/title 网络错误 30\n"
                                                "wait-node */loginPage/BG/showLayout/Button_wechat 10\n"
                                                "screenshot " << shot.string() << "\n";
    ChildProcess kesh({(kesh::test::HeadlessWorld::BuildDir() / "bin/kesh").string(), "--script",
                       (dir.Path() / "window.txt").string(), "--settings", (dir.Path() / "settings.json").string(),
                       "--data-dir", (dir.Path() / "data").string()},
                      {.env = {"DISPLAY=:" + display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"}});
    ASSERT_TRUE(kesh.Started()) << kesh.Error();
    const std::optional<int> status = kesh.Wait(120.0);
    const std::string output = kesh.Output();
    ASSERT_TRUE(status) << "kesh did not finish in the window:\n" << output;
    EXPECT_EQ(*status, 0) << output;
    EXPECT_NE(output.find("window on x11 video"), std::string::npos) << "no real window:\n" << output;
    EXPECT_EQ(output.find("running headless"), std::string::npos) << output;

    const auto picture = engine::Texture::LoadFile(shot);
    ASSERT_TRUE(picture) << "no screenshot:\n" << output;
    // The letterbox of the default 450x800 window keeps the phone's aspect.
    EXPECT_EQ(picture->Width(), 450);
    EXPECT_NEAR(picture->Height(), 450 * 1334 / 750, 2);
    const kesh::test::ColourSpread spread = kesh::test::MeasureColours(*picture);
    EXPECT_GT(spread.colours, 200u) << "a flat or blank picture";
    EXPECT_GT(spread.lit, 0.9);
}

}  // namespace
