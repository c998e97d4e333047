#pragma once
// Every crossing of the Java bridge, in order, so that tests can check what
// the app asked of the native side. It is kept in memory only (it may hold
// app secrets passed to an SDK) and never written to a log.

#include "platform/bridge/JavaValue.h"

#include <string>
#include <vector>

namespace engine::bridge {

struct JavaCall {
    enum class Kind { Static, StaticField, New, Instance, Field, Proxy };
    Kind kind;
    std::string className;
    std::string member;  // method or field; empty for New
    JavaArgs args;
};

class JavaCallLog {
public:
    void Add(JavaCall call) { calls_.push_back(std::move(call)); }
    const std::vector<JavaCall>& Calls() const { return calls_; }
    void Clear() { calls_.clear(); }

private:
    std::vector<JavaCall> calls_;
};

}  // namespace engine::bridge
