/*
 * Checks how form fields turn into percent-encoded text and how a request appends that text to its
 * URL as a query.
 */
#include "platform/services/HttpForm.h"
#include "platform/services/HttpRequest.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct EncodeCase {
    const char* text;
    const char* encoded;
};

void PrintTo(const EncodeCase& c, std::ostream* out) { *out << '"' << c.encoded << '"'; }

class PercentEncodeTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(PercentEncodeTest, OnlyUnreservedCharactersPassUnchanged) {
    EXPECT_EQ(PercentEncode(GetParam().text), GetParam().encoded);
}

// Text outside ASCII is encoded byte by byte in UTF-8: three characters of three bytes give nine
// escapes. Escapes use upper-case hex digits.
INSTANTIATE_TEST_SUITE_P(
    Texts, PercentEncodeTest,
    ::testing::Values(EncodeCase{"", ""}, EncodeCase{"AZaz09-._~", "AZaz09-._~"},
                      EncodeCase{"a b", "a%20b"}, EncodeCase{"1+1=2&x", "1%2B1%3D2%26x"},
                      EncodeCase{"100%", "100%25"}, EncodeCase{"/?#[]@", "%2F%3F%23%5B%5D%40"},
                      EncodeCase{"\r\n", "%0D%0A"}, EncodeCase{"发件人", "%E5%8F%91%E4%BB%B6%E4%BA%BA"}));

TEST(HttpFormTest, FieldsKeepTheOrderAddedIncludingRepeats) {
    HttpForm form;
    form.Add("uid", "7").Add("a", "x y").Add("uid", "8").Add("empty", "");
    // Repeats stay separate, and an empty value still keeps its = sign.
    EXPECT_EQ(form.Encode(), "uid=7&a=x%20y&uid=8&empty=");
}

TEST(HttpRequestTest, GetAppendsQueryToAnExistingOne) {
    // The first query starts with ?; a URL that has one already gets & instead. With no form,
    // nothing is added.
    EXPECT_EQ(HttpRequest::Get("https://h/p", HttpForm().Add("k", "v w")).url, "https://h/p?k=v%20w");
    EXPECT_EQ(HttpRequest::Get("https://h/p?a=1", HttpForm().Add("k", "v")).url, "https://h/p?a=1&k=v");
    EXPECT_EQ(HttpRequest::Get("https://h/p").url, "https://h/p");
}

}  // namespace
}  // namespace engine
