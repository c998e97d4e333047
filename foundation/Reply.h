#pragma once
// Reading game-server replies into plain records. Every reply is the
// envelope (`code`, `msg`, see Fail_And_Success.h) around the endpoint's
// `data`; Reply<Data> reads all three, so one parse gives the reply checker
// its envelope and the caller its data. Reading is lenient (a missing key
// keeps the default, numbers and numeric strings mix).

#include "foundation/Fail_And_Success.h"
#include "platform/core/Json.h"

#include <optional>
#include <string>

namespace Hall_Net {

// A reply: the server's envelope around the endpoint's `data`.
template <typename Data>
struct Reply : Fail_And_Success {
    Data data{};

    void ReadJson(const engine::json::Json& j) {
        Fail_And_Success::ReadJson(j);
        engine::json::Field(j, "data", data);
    }
};

// Reads a whole reply text into a record; nullopt when the text is not a
// JSON object or a number in it is past the range of its field.
template <typename T>
std::optional<T> ReadReply(const std::string& text) {
    auto parsed = engine::json::Parse(text);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    const engine::json::RangeCheck range;
    T record{};
    record.ReadJson(*parsed);
    if (range.Failed()) return std::nullopt;
    return record;
}

}  // namespace Hall_Net
