#pragma once
// A link-up scene on a scripted game server: the real scene, shell and
// templates, the hall tables, and boards written for the test into an asset
// root of its own.

#include "platform/services/FakeHttpTransport.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/UiDriver.h"
#include "tiles/LinkupLevelFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace engine::ui {
class Text;
}

namespace linkup_test {

inline constexpr int kHallLevel = 3;    // chapter 1's first link-up level
inline constexpr int kTestLevel = 900;  // the GameLevel the fixture's boards use

// A board from rows of 6 characters, top row first: '.' empty, '1'..'9' and
// 'a' (10) a tile of that kind on layer 0.
Linkup::BoardFile Board(const std::vector<std::string>& rows, int seconds = 90, int score1 = 100, int score2 = 300,
                        int score3 = 500);

class LinkupFixture : public ::testing::Test {
protected:
    LinkupFixture();
    ~LinkupFixture() override;

    // Writes `board` as the test level's file and starts the scene on it.
    void StartOn(const Linkup::BoardFile& board);
    void WriteLevel(const Linkup::BoardFile& board);
    void WriteLevelText(const std::string& text);
    void StartScene();

    // Taps the top tile on a cell ("Canvas/Maps/tile_X_Y_H").
    bool TapCell(int x, int y, int layer = 0);
    void Link(int x1, int y1, int x2, int y2);

    void Answer(const std::string& path, const std::string& body);
    void AnswerCode(const std::string& path, int code);
    bool HasPending(const std::string& path) const;
    int Sent(const std::string& path) const;
    std::string LastBody(const std::string& path) const;
    std::string TextAt(const std::string& path);
    engine::ui::Text& TextNode(const std::string& path);
    bool Shown(const std::string& path);
    std::vector<std::string> Toasts();
    int TileCount();
    std::filesystem::path ResumeFile() const;

    kesh::test::HeadlessWorld hw_;
    kesh::test::UiDriver ui_{hw_.World()};
    engine::FakeHttpTransport* fake_ = nullptr;
    std::filesystem::path levels_;
};

}  // namespace linkup_test
