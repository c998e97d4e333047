/*
 * Checks that pictures survive being saved as PNG and loaded again, and that bad input is reported
 * in the way each call has for it: Load and Decode return no value, the constructor throws, and
 * SavePng returns an error text that is empty on success.
 */
#include "platform/services/Picture.h"
#include "tests/services/ServicesTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace engine {
namespace {

TEST(PictureTest, SavedPngLoadsBackWithTheSamePixels) {
    test::TempDir dir;
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < 5 * 4; ++i) {
        // The first pixel is 0, 255, 0, 0, so scaling the colours by the fourth byte would lose
        // its 255 and fail the comparison.
        pixels.insert(pixels.end(), {std::uint8_t(i * 12), std::uint8_t(255 - i), std::uint8_t(i), std::uint8_t(i * 13)});
    }
    const Picture original(5, 4, pixels);
    ASSERT_EQ(original.SavePng(dir.File("a.png")), "");

    const auto loaded = Picture::Load(dir.File("a.png"));
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->Width(), 5);
    EXPECT_EQ(loaded->Height(), 4);
    EXPECT_EQ(loaded->Pixels(), pixels);
    // No partial file may stay beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(dir.File("a.png.part")));
}

TEST(PictureTest, BytesThatAreNotAPictureGiveNothing) {
    test::TempDir dir;
    Picture(1, 1, {1, 2, 3, 4}).SavePng(dir.File("p.png"));
    const std::string png = test::ReadWholeFile(dir.File("p.png"));

    // Empty input, a web page, a PNG cut in half and a bare PNG signature: the last two start
    // correctly and must still be refused.
    for (const std::string& bytes : {std::string(), std::string("<html>not found</html>"),
                                     png.substr(0, png.size() / 2), std::string("\x89PNG\r\n\x1a\n", 8)}) {
        EXPECT_FALSE(Picture::Decode(bytes).has_value()) << bytes.size();
    }
    EXPECT_FALSE(Picture::Load(dir.File("missing.png")).has_value());
}

TEST(PictureTest, PixelCountMustMatchTheSize) {
    // 2 x 2 pixels of 4 bytes need 16, so 15 is one short. In the next case the empty data does
    // match the size, and the zero width alone is the reason to throw.
    EXPECT_THROW(Picture(2, 2, std::vector<std::uint8_t>(15)), std::invalid_argument);
    EXPECT_THROW(Picture(0, 1, {}), std::invalid_argument);
}

TEST(PictureTest, SavingIntoAMissingFolderReportsAnError) {
    test::TempDir dir;
    EXPECT_NE(Picture(1, 1, {1, 2, 3, 4}).SavePng(dir.File("no/such/p.png")), "");
}

}  // namespace
}  // namespace engine
