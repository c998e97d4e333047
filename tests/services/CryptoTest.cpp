/*
 * Checks AES-ECB, the text encryption built on it, Base64 and UTF-8 validation. EncryptText yields
 * Base64 of the padded cipher blocks, and DecryptText reverses that. The tests compare with
 * published vectors, make round trips, and then feed in wrong keys and damaged or malformed text.
 * Bad input has to raise CryptoError, so a caller never gets garbage that looks like a result.
 */
#include "platform/services/Crypto.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// Turns two digits at a time into one byte. A leftover odd digit is ignored, and std::stoi throws
// if a pair doesn't start with a hex digit.
std::string FromHex(std::string_view hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    }
    return bytes;
}

const std::string kSaveKey = "0123456789abcdefghijklmnopqrstuv";  // 32 ASCII characters

// NIST SP 800-38A, F.1.5 ECB-AES256.Encrypt.
TEST(AesEcbTest, MatchesPublishedAes256Vectors) {
    const std::string key = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    const std::string plain = FromHex(
        "6bc1bee22e409f96e93d7e117393172a"
        "ae2d8a571e03ac9c9eb76fac45af8e51"
        "30c81c46a35ce411e5fbc1191a0a52ef"
        "f69f2445df4f9b17ad2b417be66c3710");
    const std::string expected = FromHex(
        "f3eed1bdb5d2a03c064b5a7e3db181f8"
        "591ccb10d410ed26dc5ba74a31362870"
        "b6ed21b99ca6f4f9f153e7b1beafed1d"
        "23304b7a39f9f3ff067d8d8f9e24ecc7");

    const std::string cipher = Crypto::AesEcbEncrypt(plain, key);
    ASSERT_EQ(cipher.size(), plain.size() + 16);  // a whole block of PKCS #7 padding
    // Only the first four blocks are in the published vector; the fifth is the padding.
    EXPECT_EQ(cipher.substr(0, 64), expected);
    EXPECT_EQ(Crypto::AesEcbDecrypt(cipher, key), plain);
}

// ECB encrypts each block by itself with no initial vector, so the output is the same on every
// run. The 32 letters fill two blocks and padding adds a third, 48 bytes in all.
TEST(AesEcbTest, EqualPlainBlocksGiveEqualCipherBlocks) {
    const std::string cipher = Crypto::AesEcbEncrypt(std::string(32, 'A'), kSaveKey);
    ASSERT_EQ(cipher.size(), 48u);
    EXPECT_EQ(cipher.substr(0, 16), cipher.substr(16, 16));
}

TEST(CipherTextTest, EmptyTextIsOneBlockAndComesBack) {
    const std::string encrypted = Crypto::EncryptText("", kSaveKey);
    // Padding alone fills one 16-byte block, and Base64 turns 16 bytes into 24 characters.
    EXPECT_EQ(encrypted.size(), 24u);
    EXPECT_EQ(Crypto::DecryptText(encrypted, kSaveKey), "");
}

TEST(CipherTextTest, Utf8JsonRoundTrips) {
    const std::string text = R"({"GameLevel":12,"名字":"张三","map":[[1,2],[3,4]]})";
    const std::string encrypted = Crypto::EncryptText(text, kSaveKey);
    // The result has to stay on one line, with no wrapping of long Base64.
    EXPECT_EQ(encrypted.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(Crypto::DecryptText(encrypted, kSaveKey), text);
}

TEST(CipherTextTest, KeySizesOtherThanAesOnesAreRefused) {
    // Sizes count bytes, not characters: the last key has 11 characters of 3 bytes each, 33 in
    // all. Keys are neither padded nor cut to fit.
    for (const std::string& key : {std::string(), std::string(15, 'k'), std::string(31, 'k'),
                                   std::string(33, 'k'), std::string("密钥密钥密钥密钥密钥密")}) {
        EXPECT_THROW(Crypto::EncryptText("x", key), CryptoError) << key.size();
        EXPECT_THROW(Crypto::DecryptText("AAAAAAAAAAAAAAAAAAAAAA==", key), CryptoError) << key.size();
    }
    EXPECT_NO_THROW(Crypto::EncryptText("x", std::string(16, 'k')));
    EXPECT_NO_THROW(Crypto::EncryptText("x", std::string(24, 'k')));
}

// Decrypting with another key must fail rather than return garbage; with
// many different texts this also covers the rare valid-looking padding.
TEST(CipherTextTest, WrongKeyFails) {
    // This key also has 32 bytes, so its size can't be what causes the failure.
    const std::string otherKey = "vutsrqponmlkjihgfedcba9876543210";
    for (int i = 0; i < 200; ++i) {
        const std::string encrypted = Crypto::EncryptText("{\"n\":" + std::to_string(i) + "}", kSaveKey);
        EXPECT_THROW(Crypto::DecryptText(encrypted, otherKey), CryptoError) << i;
    }
}

TEST(CipherTextTest, DamagedCipherTextFails) {
    const std::string encrypted = Crypto::EncryptText("some saved board state, two blocks", kSaveKey);
    // Cutting the raw bytes and encoding them again gives valid Base64, so those cases get past
    // the decoder and test the checks on the cipher itself.
    const std::string cipher = Crypto::Base64Decode(encrypted);
    // The text has 34 bytes, padded to 48. Without its last block it ends in "bloc", and the final
    // byte, 99, can't be a padding length of 1 to 16. Dropping four Base64 characters leaves 45
    // bytes, which isn't a whole number of blocks.
    const std::string damaged[] = {
        encrypted.substr(0, encrypted.size() - 4),                  // truncated Base64
        Crypto::Base64Encode(cipher.substr(0, cipher.size() - 16)),  // a block short: bad padding
        Crypto::Base64Encode(cipher.substr(0, cipher.size() - 1)),   // not whole blocks
        "",                                                          // nothing at all
    };
    for (const std::string& text : damaged) {
        EXPECT_THROW(Crypto::DecryptText(text, kSaveKey), CryptoError) << text;
    }
}

struct Base64Case {
    std::string bytes;
    const char* text;
};

// GoogleTest finds this by argument lookup and uses it to show a failing case by its Base64 text.
void PrintTo(const Base64Case& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class Base64RoundTripTest : public ::testing::TestWithParam<Base64Case> {};

TEST_P(Base64RoundTripTest, EncodesStandardAndDecodesBack) {
    EXPECT_EQ(Crypto::Base64Encode(GetParam().bytes), GetParam().text);
    EXPECT_EQ(Crypto::Base64Decode(GetParam().text), GetParam().bytes);
}

// RFC 4648 test vectors, plus bytes that use "+" and "/" and a NUL.
INSTANTIATE_TEST_SUITE_P(Vectors, Base64RoundTripTest,
                         ::testing::Values(Base64Case{"", ""}, Base64Case{"f", "Zg=="}, Base64Case{"fo", "Zm8="},
                                           Base64Case{"foo", "Zm9v"}, Base64Case{"foob", "Zm9vYg=="},
                                           Base64Case{"fooba", "Zm9vYmE="}, Base64Case{"foobar", "Zm9vYmFy"},
                                           Base64Case{std::string("\xfb\xff\x00", 3), "+/8A"}));

class Base64RejectTest : public ::testing::TestWithParam<const char*> {};

// Decoding is strict: no whitespace, no URL-style "-" and "_", and padding only at the end and in
// the right amount. "Zh==" fails because its unused low bits aren't zero, so "f" has just one
// accepted spelling, "Zg==".
TEST_P(Base64RejectTest, MalformedTextRaisesInsteadOfDecoding) {
    EXPECT_THROW(Crypto::Base64Decode(GetParam()), CryptoError);
}

INSTANTIATE_TEST_SUITE_P(Malformed, Base64RejectTest,
                         ::testing::Values("Zg", "Zm9", "Zm9vY", "Zg=", "Zg===", "====", "Z===",
                                           "Zm9v\nYmFy", "Zm9v YmFy", " Zm9v", "Zm9v-_8A", "Zm=v",
                                           "Zg==Zm9v", "Zh==", "Zm9=", "Zm9vYmF\xC3"));

TEST(Utf8Test, ValidatesWellFormedUtf8Only) {
    EXPECT_TRUE(Crypto::IsValidUtf8("plain ascii"));
    EXPECT_TRUE(Crypto::IsValidUtf8("发件人 😀"));
    EXPECT_FALSE(Crypto::IsValidUtf8("\xC3"));              // cut short
    EXPECT_FALSE(Crypto::IsValidUtf8("\xC0\xAF"));          // overlong
    EXPECT_FALSE(Crypto::IsValidUtf8("\xED\xA0\x80"));      // surrogate
    // These bytes would decode to U+110000, the first value past the Unicode range.
    EXPECT_FALSE(Crypto::IsValidUtf8("\xF4\x90\x80\x80"));  // beyond U+10FFFF
    EXPECT_FALSE(Crypto::IsValidUtf8("\xFF"));
}

}  // namespace
}  // namespace engine
