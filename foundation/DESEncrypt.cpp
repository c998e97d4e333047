#include "foundation/DESEncrypt.h"

#include "foundation/NumberMgr.h"
#include "platform/services/Crypto.h"

namespace SaveMgr {

std::string DESEncrypt::Encrypt(std::string_view Text, std::string_view sKey) {
    return engine::Crypto::EncryptText(Text, sKey);
}

std::string DESEncrypt::Decrypt(std::string_view Text, std::string_view sKey) {
    // Whitespace is never Base64, and an editor's line end after a level
    // file's text must not make the file unreadable.
    return engine::Crypto::DecryptText(NumberMgr::Trim(Text), sKey);
}

}  // namespace SaveMgr
