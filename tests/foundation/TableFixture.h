#pragma once
// A private asset root with small level and prop tables, in front of the
// packaged ones (the headless world resets the static catalogues).

#include "foundation/CommonCsv.h"
#include "foundation/LevelDataMgr.h"
#include "platform/assets/Resources.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kesh::test {

class TableFixture : public ::testing::Test {
protected:
    TableFixture() {
        auto& resources = engine::Resources::Get();
        resources.ClearRoots();
        resources.AddRoot(Root());
    }
    std::filesystem::path Root() const { return world.DataDir() / "assets"; }

    // Writes Common/CSV/<name>.csv from rows joined with CR LF, after two
    // header rows.
    void WriteTable(const std::string& name, const std::vector<std::string>& rows) const {
        const auto dir = Root() / "Common" / "CSV";
        std::filesystem::create_directories(dir);
        std::ofstream out(dir / (name + ".csv"), std::ios::binary);
        out << "header\r\ncomment\r\n";
        for (const std::string& row : rows) out << row << "\r\n";
    }

    HeadlessWorld world;
};

}  // namespace kesh::test
