#include "foundation/DESEncrypt.h"

#include "platform/services/Crypto.h"

namespace SaveMgr {

std::string DESEncrypt::Encrypt(std::string_view Text, std::string_view sKey) {
    return engine::Crypto::EncryptText(Text, sKey);
}

std::string DESEncrypt::Decrypt(std::string_view Text, std::string_view sKey) {
    return engine::Crypto::DecryptText(Text, sKey);
}

}  // namespace SaveMgr
