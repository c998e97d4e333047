// The save and level-file cipher: any text given to Decrypt either opens
// or is refused with CryptoError, and whatever opens, or any valid UTF-8
// text, comes back unchanged from a round trip. The key is the settings'
// default one; the first input byte picks a shorter key now and then, so
// the other AES sizes are taken too.

#include "foundation/DESEncrypt.h"
#include "fuzz/FuzzSupport.h"
#include "platform/services/Crypto.h"
#include "platform/services/Settings.h"

#include <cstdlib>
#include <string>

namespace {

std::string KeyFor(uint8_t selector) {
    const std::string key = engine::Settings::String("/match3/cipher_key");
    switch (selector % 4) {
        case 1: return key.substr(0, 16);
        case 2: return key.substr(0, 24);
        default: return key;
    }
}

void RoundTrip(const std::string& text, const std::string& key) {
    const std::string sealed = SaveMgr::DESEncrypt::Encrypt(text, key);
    if (SaveMgr::DESEncrypt::Decrypt(sealed, key) != text) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kesh::fuzz::SharedWorld();
    if (size == 0) return 0;
    const std::string key = KeyFor(data[0]);
    const std::string text(kesh::fuzz::AsText(data + 1, size - 1));
    try {
        RoundTrip(SaveMgr::DESEncrypt::Decrypt(text, key), key);
    } catch (const engine::CryptoError&) {
    }
    if (engine::Crypto::IsValidUtf8(text)) RoundTrip(text, key);
    return 0;
}
