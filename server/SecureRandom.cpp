/*
 * Draws random bytes from OpenSSL and writes them as hex or decimal digits, and hashes text with
 * SHA-256 into the same hex form. A failed OpenSSL call throws, so the caller does not receive the
 * unfilled buffer.
 */
#include "server/SecureRandom.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace server {

namespace {

std::vector<unsigned char> RandomBytes(size_t count) {
    std::vector<unsigned char> bytes(count);
    if (RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) {
        throw std::runtime_error("secure random source failed");
    }
    return bytes;
}

std::string ToHex(const unsigned char* data, size_t size) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        text += kHex[data[i] >> 4];
        text += kHex[data[i] & 0x0F];
    }
    return text;
}

}  // namespace

std::string RandomHex(size_t bytes) {
    const std::vector<unsigned char> data = RandomBytes(bytes);
    return ToHex(data.data(), data.size());
}

std::string RandomDigits(size_t count) {
    std::string digits;
    while (digits.size() < count) {
        // Bytes of 250 and more are dropped so that every digit is equally likely.
        for (unsigned char b : RandomBytes(count)) {
            // 250 is 25 times 10, so each digit has 25 byte values: 137 gives 7, while 253 is
            // skipped. Skipped bytes call for another round of count bytes, and the size check
            // keeps that round from overshooting.
            if (b < 250 && digits.size() < count) digits += static_cast<char>('0' + b % 10);
        }
    }
    return digits;
}

std::string Sha256Hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("sha256 failed");
    }
    // SHA-256 sets length to 32, which gives 64 characters.
    return ToHex(digest, length);
}

}  // namespace server
