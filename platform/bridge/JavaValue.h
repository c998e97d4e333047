#pragma once
// Values crossing the Java bridge: what a static or instance call takes and
// returns. Java strings may come as text or as "java.lang.String" objects.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace engine::bridge {

class JavaObject;

using JavaValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, double, std::string,
                               std::shared_ptr<JavaObject>>;
using JavaArgs = std::vector<JavaValue>;

// What the Java side throws (class not found, no such method, bad argument):
// the bridge's callers catch it as a format error.
class JavaException : public std::runtime_error {
public:
    JavaException(std::string javaClass, const std::string& message)
        : std::runtime_error(javaClass + ": " + message), javaClass_(std::move(javaClass)) {}
    const std::string& JavaClass() const { return javaClass_; }

private:
    std::string javaClass_;
};

// Argument readers for stand-ins; a missing or mistyped argument throws
// java.lang.IllegalArgumentException.
std::string TextArg(const JavaArgs& args, size_t index);
std::int32_t IntArg(const JavaArgs& args, size_t index);
std::int64_t LongArg(const JavaArgs& args, size_t index);
bool BoolArg(const JavaArgs& args, size_t index);
std::shared_ptr<JavaObject> ObjectArg(const JavaArgs& args, size_t index);  // null allowed

// A returned value as a C++ type (java.lang.ClassCastException otherwise).
template <typename T>
T JavaAs(const JavaValue& value) {
    if (const T* v = std::get_if<T>(&value)) return *v;
    throw JavaException("java.lang.ClassCastException", "unexpected return type");
}

// For test messages: "\"text\"", "3", "true", "<com.x.Y>", "null".
std::string DescribeJavaValue(const JavaValue& value);

}  // namespace engine::bridge
