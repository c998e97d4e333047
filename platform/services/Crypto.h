#pragma once
// AES in ECB mode with PKCS #7 padding and standard Base64, on OpenSSL's EVP.
// Every malformed input (bad Base64, a length that is not whole blocks, bad
// padding, a wrong key, a key of the wrong size) throws CryptoError: the
// functions never return garbage.

#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class CryptoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace Crypto {

// Standard alphabet, "=" padding, no line breaks.
std::string Base64Encode(std::string_view bytes);
// Strict: only the standard alphabet, length a multiple of 4, padding only at
// the end, no whitespace, unused bits zero. The empty text is empty bytes.
std::string Base64Decode(std::string_view text);

// key: 16, 24 or 32 bytes (AES-128, -192, -256). The result is at least one
// block: the empty input gives one block of padding.
std::string AesEcbEncrypt(std::string_view plain, std::string_view key);
std::string AesEcbDecrypt(std::string_view cipher, std::string_view key);

// Text form: UTF-8 text -> AES-ECB -> Base64, and back. Decrypting also
// refuses a result that is not valid UTF-8, which catches most wrong keys
// that happen to leave valid-looking padding.
std::string EncryptText(std::string_view text, std::string_view key);
std::string DecryptText(std::string_view base64, std::string_view key);

bool IsValidUtf8(std::string_view bytes);

}  // namespace Crypto

}  // namespace engine
