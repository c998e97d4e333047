#pragma once
// What every store request does with its reply text: the gated log of its
// banner (tokens masked), and the reply read as the record, where anything
// that is not a JSON object with an integer code counts as a network
// failure (-200).

#include "foundation/Debug.h"
#include "foundation/Reply.h"
#include "platform/services/RedactForLog.h"

#include <string>

namespace Quon::Kesh::StoreReplies {

inline void Log(const std::string& path, const std::string& reply) {
    Debug::Log("==========" + path + "==========");
    Debug::Log(engine::RedactForLog(reply));
}

template <typename T>
T Read(const std::string& text) {
    if (auto reply = Hall_Net::ReadReply<T>(text)) return *reply;
    T failed{};
    failed.code = -200;
    return failed;
}

}  // namespace Quon::Kesh::StoreReplies
