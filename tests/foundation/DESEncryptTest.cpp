/*
 * Compares the text cipher with fixed openssl results and checks how it treats stray whitespace,
 * wrong keys and damaged text. Encrypt turns text into Base64 over AES-256-ECB blocks for a
 * 32-byte key, whatever the class name suggests, and Decrypt reverses it. Both report failure by
 * throwing engine::CryptoError.
 */
#include "foundation/DESEncrypt.h"

#include "platform/services/Crypto.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using SaveMgr::DESEncrypt;

// Exactly 32 characters, the key length AES-256 needs.
constexpr const char* kKey = "kesh-test-key-0123456789-abcdefg";

// Cipher texts made by: printf '%s' TEXT | openssl enc -aes-256-ecb -K <hex of kKey> -base64 -A
TEST(DESEncryptTest, MatchesOpensslAes256EcbForTheSameKeyAndText) {
    struct Case {
        std::string plain;
        std::string cipher;
    };
    // Padding is always added, so a text that fills its last block gains a whole one: 16 bytes
    // become 32, and the 32 letters become 48.
    const Case cases[] = {
        {"", "MWTJPzIWXXh2neQC/BSh3Q=="},
        {"hello", "+MXI3HFAR066qgO7F8m8VA=="},
        {"exactly16bytes!!", "BmDwK8RHcppktlGx6ayd2jFkyT8yFl14dp3kAvwUod0="},
        {R"({"level":7,"name":"消消乐"})", "qV1PTKw6uoHHZM4B92df2W1M0Nowh0Iq2u5RBsIeZEk="},
        {std::string(32, 'A'), "uGejtJHmQ/2T563AZlTSnbhno7SR5kP9k+etwGZU0p0xZMk/MhZdeHad5AL8FKHd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(DESEncrypt::Encrypt(c.plain, kKey), c.cipher);
        EXPECT_EQ(DESEncrypt::Decrypt(c.cipher, kKey), c.plain);
    }
}

TEST(DESEncryptTest, EqualPlainBlocksGiveEqualCipherBlocks) {
    const std::string bytes = engine::Crypto::Base64Decode(DESEncrypt::Encrypt(std::string(32, 'A'), kKey));
    ASSERT_EQ(bytes.size(), 48u);
    // ECB encrypts each block on its own, so the two blocks of sixteen letters come out alike. The
    // third block is padding.
    EXPECT_EQ(bytes.substr(0, 16), bytes.substr(16, 16));
    // One block of 16 bytes takes 24 Base64 characters.
    EXPECT_EQ(DESEncrypt::Encrypt("", kKey).size(), 24u);
}

TEST(DESEncryptTest, WhitespaceAroundTheTextIsIgnored) {
    const std::string made = DESEncrypt::Encrypt(R"({"level":7})", kKey);
    const std::string around[] = {"\n", "\r\n", " \t", "\n\n\n"};
    for (const std::string& space : around) {
        SCOPED_TRACE(testing::PrintToString(space));
        EXPECT_EQ(DESEncrypt::Decrypt(made + space, kKey), R"({"level":7})") << "after";
        EXPECT_EQ(DESEncrypt::Decrypt(space + made, kKey), R"({"level":7})") << "before";
    }
    // Inside the text it is still damage.
    EXPECT_THROW(DESEncrypt::Decrypt(made.substr(0, 4) + "\n" + made.substr(4), kKey), engine::CryptoError);
}

TEST(DESEncryptTest, RefusesWrongKeysAndDamagedText) {
    const std::string made = DESEncrypt::Encrypt("hello", kKey);
    struct Case {
        const char* name;
        std::string text;
        std::string key;
    };
    // The other key is 32 bytes long as well, so its length is not what gets it refused. The third
    // text is valid Base64 but decodes to 5 bytes, which is no multiple of 16.
    const Case cases[] = {
        {"another key", made, "another-key-for-tests-0123456789"},
        {"not Base64", "not base64!", kKey},
        {"not whole blocks", "aGVsbG8=", kKey},
        {"empty", "", kKey},
        {"a 31-byte key", made, std::string(kKey).substr(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(DESEncrypt::Decrypt(c.text, c.key), engine::CryptoError);
    }
    EXPECT_THROW(DESEncrypt::Encrypt("hello", "short key"), engine::CryptoError);
    // A key of 16 bytes is accepted too, unlike those of 9 and 31.
    EXPECT_EQ(DESEncrypt::Decrypt(DESEncrypt::Encrypt("sixteen-byte key", "0123456789abcdef"), "0123456789abcdef"),
              "sixteen-byte key");
}

}  // namespace
