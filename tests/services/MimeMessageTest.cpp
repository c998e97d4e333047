/*
 * Checks the mail text builder without any network: a message is built, then read back with the
 * mail test helpers and compared with its input. Further tests cover the length limits for encoded
 * subject words and body lines, line breaks in a subject, and which addresses are accepted.
 */
#include "platform/services/MimeMessage.h"
#include "tests/services/MailTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

using ::testing::SizeIs;
using ::testing::StartsWith;

MailMessage Feedback(std::string subject, std::string body = "hello") {
    return {"feedback@example.com", "feedback@example.com", std::move(subject), std::move(body)};
}

std::string Build(const MailMessage& message) {
    // A fixed time and message ID make the text the same on every run; time 0 gives the 1970 date
    // expected below.
    return BuildMimeMessage(message, FormatMailDate(0), "<1@example.com>");
}

TEST(MimeMessageTest, SubjectAndBodyRoundTripAsUtf8) {
    const std::string subject = "bug  发件人:1234";
    // Mixes a bare LF, CRLF and a line with a single dot. All must come back byte for byte, with
    // no line ending converted.
    const std::string body = "第一行\n line two . with dots\r\n.\r\n末尾";
    const std::string mail = Build(Feedback(subject, body));

    EXPECT_EQ(test::DecodeEncodedWords(test::HeaderValue(mail, "Subject")), subject);
    EXPECT_EQ(test::DecodedBody(mail), body);
    EXPECT_EQ(test::HeaderValue(mail, "Content-Type"), "text/plain; charset=UTF-8");
    EXPECT_EQ(test::HeaderValue(mail, "From"), "feedback@example.com");
    EXPECT_EQ(test::HeaderValue(mail, "Date"), "Thu, 01 Jan 1970 00:00:00 +0000");
}

TEST(MimeMessageTest, LongSubjectIsSplitIntoShortWordsBetweenCharacters) {
    std::string subject;
    for (int i = 0; i < 40; ++i) subject += "反馈";  // 240 bytes of 3-byte characters
    const std::string encoded = EncodeHeaderText(subject);

    size_t at = 0;
    while (at < encoded.size()) {
        // Words are separated by CRLF and a space, hence the step of 3 below. After the last word
        // find returns npos, and min turns that into the end of the text.
        const size_t end = std::min(encoded.find("\r\n ", at), encoded.size());
        const std::string word = encoded.substr(at, end - at);
        // RFC 2047 allows 75 characters per word. The markers take 12, leaving 63, so at most 60
        // Base64 characters fit: 45 bytes, or 15 of these characters.
        EXPECT_LE(word.size(), 75u);
        EXPECT_THAT(word, StartsWith("=?UTF-8?B?"));
        // Each word decodes on its own to whole characters.
        EXPECT_EQ(test::DecodeEncodedWords(word).size() % 3, 0u);
        at = end + 3;
    }
    EXPECT_EQ(test::DecodeEncodedWords(encoded), subject);
}

TEST(MimeMessageTest, LineBreaksInTheSubjectCannotAddHeaders) {
    const std::string mail = Build(Feedback("hi\r\nBcc: victim@example.org\nX-Evil: 1\r"));
    const auto lines = test::HeaderLines(mail);

    for (const std::string& line : lines) {
        EXPECT_THAT(line, ::testing::Not(StartsWith("Bcc")));
        EXPECT_THAT(line, ::testing::Not(StartsWith("X-Evil")));
    }
    // Each CR or LF becomes one space: two after "hi" for the CRLF, one before "X-Evil" for the LF
    // and one at the end for the CR.
    EXPECT_EQ(test::DecodeEncodedWords(test::HeaderValue(mail, "Subject")), "hi  Bcc: victim@example.org X-Evil: 1 ");
    // Counts the unfolded headers, so this number has to change when the builder gains or loses
    // one.
    EXPECT_THAT(lines, SizeIs(8));
}

TEST(MimeMessageTest, BodyLinesStayWithinTheMimeLimit) {
    // 1000 bytes become 1336 Base64 characters, which need at least 18 lines of 76.
    const std::string mail = Build(Feedback("s", std::string(1000, 'x')));
    const std::string body = mail.substr(mail.find("\r\n\r\n") + 4);
    size_t at = 0;
    while (at < body.size()) {
        const size_t end = body.find("\r\n", at);
        // The last line must end with CRLF too.
        ASSERT_NE(end, std::string::npos);
        EXPECT_LE(end - at, 76u);
        at = end + 2;
    }
}

struct AddressCase {
    const char* address;
    bool valid;
};

// GoogleTest finds this by its name and prints the address for a case instead of the struct's raw
// bytes.
void PrintTo(const AddressCase& c, std::ostream* out) { *out << '"' << c.address << '"'; }

class MailAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(MailAddressTest, OnlyPlainAddressesAreAccepted) {
    EXPECT_EQ(IsValidMailAddress(GetParam().address), GetParam().valid) << GetParam().address;
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, MailAddressTest,
    ::testing::Values(AddressCase{"feedback@example.com", true}, AddressCase{"a.b+tag@mail.example.org", true},
                      AddressCase{"", false}, AddressCase{"example.com", false}, AddressCase{"@example.com", false},
                      AddressCase{"a@", false}, AddressCase{"a@b@c", false},
                      AddressCase{"a@example.com\r\nRCPT TO:<x@y>", false}, AddressCase{"a@example.com>", false},
                      AddressCase{"Name <a@example.com>", false}, AddressCase{"a b@example.com", false},
                      AddressCase{"a@example.com,b@example.com", false}, AddressCase{"反馈@example.com", false}));

}  // namespace
}  // namespace engine
