#pragma once
// The save and level-file cipher: AES in ECB mode with PKCS #7 padding, keyed
// by the UTF-8 bytes of the key text (32 characters: AES-256), carried as
// standard Base64. The name is historical; the cipher is AES.
//
// Both operations raise engine::CryptoError on a key that is not 16, 24 or 32
// bytes, and Decrypt on text that is not Base64, not whole blocks, or badly
// padded (as a rule, text made with another key). Decrypt ignores whitespace
// around the Base64 text. The key is a setting; never log it.

#include <string>
#include <string_view>

namespace SaveMgr {

class DESEncrypt {
public:
    static std::string Encrypt(std::string_view Text, std::string_view sKey);
    static std::string Decrypt(std::string_view Text, std::string_view sKey);
};

}  // namespace SaveMgr
