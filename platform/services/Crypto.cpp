/*
 * Turns text into AES-encrypted Base64 and back, reporting failures as CryptoError. EncryptText
 * enciphers through RunCipher and then encodes the result; DecryptText undoes both steps in
 * reverse order and adds a UTF-8 check at the end. RunCipher serves both directions, so padding
 * and error handling sit in one place. No mutable state is shared: each cipher run owns its own
 * context.
 */
#include "platform/services/Crypto.h"

#include <openssl/evp.h>

#include <array>
#include <memory>
#include <vector>

namespace engine::Crypto {

namespace {

constexpr size_t kBlockBytes = 16;

const EVP_CIPHER* CipherForKey(std::string_view key) {
    switch (key.size()) {
        case 16: return EVP_aes_128_ecb();
        case 24: return EVP_aes_192_ecb();
        case 32: return EVP_aes_256_ecb();
        default: throw CryptoError("AES key must be 16, 24 or 32 bytes");
    }
}

using ContextPtr = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::string RunCipher(std::string_view input, std::string_view key, bool encrypt) {
    const EVP_CIPHER* cipher = CipherForKey(key);
    ContextPtr context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!context) throw CryptoError("cannot create cipher context");
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
    if (EVP_CipherInit_ex(context.get(), cipher, nullptr, keyBytes, nullptr, encrypt ? 1 : 0) != 1) {
        throw CryptoError("cannot start cipher");
    }
    EVP_CIPHER_CTX_set_padding(context.get(), 1);

    // Padding adds 1 to 16 bytes, so one extra block is enough: 5 bytes in give 16 out, and 16
    // give 32. When deciphering, the buffer is larger than needed and the final resize trims it.
    std::string output(input.size() + kBlockBytes, '\0');
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    int written = 0;
    if (EVP_CipherUpdate(context.get(), out, &written,
                         reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1) {
        throw CryptoError("cipher failed");
    }
    int finalBytes = 0;
    // When deciphering, the update call holds back the last block; this call checks and strips its
    // padding. Its output goes after the bytes already written.
    if (EVP_CipherFinal_ex(context.get(), out + written, &finalBytes) != 1) {
        throw CryptoError("cipher text is damaged or the key is wrong (bad padding)");
    }
    output.resize(static_cast<size_t>(written + finalBytes));
    return output;
}

// -1 for characters outside the standard alphabet.
constexpr std::array<int, 256> MakeDecodeTable() {
    std::array<int, 256> table{};
    for (int& value : table) value = -1;
    constexpr std::string_view alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (size_t i = 0; i < alphabet.size(); ++i) {
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<int>(i);
    }
    return table;
}
constexpr std::array<int, 256> kDecodeTable = MakeDecodeTable();

}  // namespace

std::string Base64Encode(std::string_view bytes) {
    // EVP_EncodeBlock also writes a terminating NUL, hence the extra byte. For 4 input bytes the
    // buffer is 4 * ((4 + 2) / 3) + 1 = 9, and the resize keeps 8.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                        reinterpret_cast<const unsigned char*>(bytes.data()),
                                        static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(written));
    return out;
}

std::string Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) throw CryptoError("Base64 length is not a multiple of 4");
    size_t padding = 0;
    // Only the last two characters can count as padding. An '=' anywhere else reaches the table
    // lookup, gives -1 and is refused.
    if (!text.empty() && text.back() == '=') padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;

    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t at = 0; at < text.size(); at += 4) {
        const bool last = at + 4 == text.size();
        const size_t symbols = last ? 4 - padding : 4;
        unsigned value = 0;
        for (size_t i = 0; i < 4; ++i) {
            unsigned digit = 0;
            if (i < symbols) {
                const int decoded = kDecodeTable[static_cast<unsigned char>(text[at + i])];
                if (decoded < 0) throw CryptoError("Base64 text has a character outside the alphabet");
                digit = static_cast<unsigned>(decoded);
            }
            // Each symbol adds 6 bits and padding adds zeros, so value ends up as 24 bits with the
            // first byte on top. "TWE=" has the digits 19, 22, 4 and 0, giving 0x4D6100, from
            // which the two bytes "Ma" are taken.
            value = (value << 6) | digit;
        }
        const size_t bytes = symbols - 1;  // 4 symbols give 3 bytes, 3 give 2, 2 give 1
        const unsigned unusedMask = bytes == 3 ? 0u : (bytes == 2 ? 0xFFu : 0xFFFFu);
        // "TWF=" gives 0x4D6140, whose leftover 0x40 is refused; otherwise several texts would
        // decode to the same bytes.
        if ((value & unusedMask) != 0) throw CryptoError("Base64 text has non-zero padding bits");
        for (size_t i = 0; i < bytes; ++i) out += static_cast<char>((value >> (16 - 8 * i)) & 0xFF);
    }
    return out;
}

std::string AesEcbEncrypt(std::string_view plain, std::string_view key) {
    return RunCipher(plain, key, true);
}

std::string AesEcbDecrypt(std::string_view cipher, std::string_view key) {
    CipherForKey(key);  // a bad key is reported as such, not as a bad length
    // Padding turns even an empty plain text into one full block, so an empty cipher text cannot
    // come from AesEcbEncrypt.
    if (cipher.empty() || cipher.size() % kBlockBytes != 0) {
        throw CryptoError("cipher text is not a whole number of AES blocks");
    }
    return RunCipher(cipher, key, false);
}

std::string EncryptText(std::string_view text, std::string_view key) {
    return Base64Encode(AesEcbEncrypt(text, key));
}

std::string DecryptText(std::string_view base64, std::string_view key) {
    std::string text = AesEcbDecrypt(Base64Decode(base64), key);
    if (!IsValidUtf8(text)) throw CryptoError("deciphered text is not UTF-8 (wrong key?)");
    return text;
}

bool IsValidUtf8(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        size_t length = 0;
        unsigned codePoint = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            codePoint = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            codePoint = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            codePoint = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > bytes.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // The smallest value that needs this many bytes; anything lower is an overlong form, such
        // as C0 80 for 0. The test below also refuses surrogates and values past the end of
        // Unicode: E2 82 AC gives 0x20AC and passes, ED A0 80 gives 0xD800 and fails.
        const unsigned minimum = length == 2 ? 0x80 : (length == 3 ? 0x800 : 0x10000);
        if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

}  // namespace engine::Crypto
