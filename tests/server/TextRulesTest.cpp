/*
 * Checks the text helpers and the ID card check on fixed inputs. Text length is counted in code
 * points or UTF-16 units, and cutting never splits a character.
 */
#include "server/IdCard.h"
#include "server/LocalTime.h"
#include "server/TextRules.h"

#include <gtest/gtest.h>

namespace server {
namespace {

TEST(TextRules, Utf8AndLengths) {
    EXPECT_TRUE(IsValidUtf8("玩家abc"));
    EXPECT_FALSE(IsValidUtf8("\xC3"));          // cut short
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));      // overlong
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));  // surrogate
    EXPECT_EQ(CodePointCount("玩家a"), 3u);
    EXPECT_EQ(Utf16Length("a😀"), 3u);
    // The emoji takes two UTF-16 units, so it would end at unit 4. With a limit of 3 it is dropped
    // whole.
    EXPECT_EQ(TruncateUtf16("ab😀c", 3), "ab");
    EXPECT_EQ(TruncateUtf16("玩家玩家", 3), "玩家玩");
    EXPECT_EQ(TrimText("\xE3\x80\x80 名字 \t"), "名字");
    EXPECT_TRUE(HasControlCharacter("a\nb"));
    EXPECT_FALSE(HasControlCharacter("a b"));
}

TEST(IdCard, ChecksDigitsCheckDigitAndBirthDate) {
    const std::int64_t now = AddLocalDays(1718000000, 0);  // June 2024
    struct Case {
        const char* number;
        bool valid;
    };
    // The rows with bad dates carry correct check digits, so only the date can refuse them. For
    // 110105190002290017 the weighted sum is 137, 137 mod 11 is 5, and 5 maps to the final 7.
    const Case cases[] = {
        {"11010519491231002X", true},  {"11010519491231002x", true},  {"110105194912310021", false},
        {"1101051949123100", false},   {"110105194913310021", false}, {"A1010519491231002X", false},
        {"11010520300101001X", false},  // born in the future
        {"110105190002290017", false},  // 1900 was not a leap year
        {"110105200002290013", true},   // 2000 was
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(CheckIdCard(c.number, now).has_value(), c.valid);
    }
    const std::optional<IdCardInfo> info = CheckIdCard("11010519491231002X", now);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->birthDate, "1949-12-31");
    EXPECT_EQ(info->masked, "1101**********002X");
}

}  // namespace
}  // namespace server
