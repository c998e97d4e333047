/*
 * Turns bridge values into C++ types, and into text for messages. Each reader goes through At,
 * which rejects a missing argument, then tests the variant for the type it wants and ends in
 * WrongType when none fits. Conversions are few: a Java string object counts as text, and an int
 * as a long.
 */
#include "platform/bridge/JavaValue.h"

#include "platform/bridge/BridgeNames.h"
#include "platform/bridge/JavaObject.h"

#include <fmt/format.h>

namespace engine::bridge {
namespace {

const JavaValue& At(const JavaArgs& args, size_t index) {
    if (index >= args.size()) {
        throw JavaException("java.lang.IllegalArgumentException", fmt::format("argument {} is missing", index));
    }
    return args[index];
}

// [[noreturn]] lets the readers end with this call and no return statement.
[[noreturn]] void WrongType(size_t index, const char* wanted) {
    throw JavaException("java.lang.IllegalArgumentException", fmt::format("argument {} is not {}", index, wanted));
}

}  // namespace

std::string TextArg(const JavaArgs& args, size_t index) {
    const JavaValue& v = At(args, index);
    if (const auto* text = std::get_if<std::string>(&v)) return *text;
    // A null pointer is ruled out before ClassName is called, so a null first argument ends as
    // "argument 0 is not a string".
    if (const auto* object = std::get_if<std::shared_ptr<JavaObject>>(&v);
        object && *object && (*object)->ClassName() == kJavaString) {
        // Get writes a Field entry while the log exists, so unwrapping a Java string shows up
        // among the recorded calls.
        return JavaAs<std::string>((*object)->Get("value"));
    }
    WrongType(index, "a string");
}

std::int32_t IntArg(const JavaArgs& args, size_t index) {
    if (const auto* v = std::get_if<std::int32_t>(&At(args, index))) return *v;
    WrongType(index, "an int");
}

std::int64_t LongArg(const JavaArgs& args, size_t index) {
    const JavaValue& v = At(args, index);
    if (const auto* l = std::get_if<std::int64_t>(&v)) return *l;
    // An int widens to a long here; IntArg does not narrow the other way and rejects a 64-bit
    // value, even a small one.
    if (const auto* i = std::get_if<std::int32_t>(&v)) return *i;
    WrongType(index, "a long");
}

bool BoolArg(const JavaArgs& args, size_t index) {
    if (const auto* v = std::get_if<bool>(&At(args, index))) return *v;
    WrongType(index, "a boolean");
}

std::shared_ptr<JavaObject> ObjectArg(const JavaArgs& args, size_t index) {
    const JavaValue& v = At(args, index);
    // Null comes as monostate or as an empty object pointer; both return nullptr.
    if (std::holds_alternative<std::monostate>(v)) return nullptr;
    if (const auto* object = std::get_if<std::shared_ptr<JavaObject>>(&v)) return *object;
    WrongType(index, "an object");
}

std::string DescribeJavaValue(const JavaValue& value) {
    struct Describe {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(std::int32_t i) const { return std::to_string(i); }
        std::string operator()(std::int64_t l) const { return std::to_string(l) + "L"; }
        std::string operator()(double d) const { return fmt::format("{}", d); }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(const std::shared_ptr<JavaObject>& o) const {
            return o ? "<" + o->ClassName() + ">" : "null";
        }
    };
    return std::visit(Describe{}, value);
}

}  // namespace engine::bridge
