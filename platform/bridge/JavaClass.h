#pragma once
// A stand-in for one Java class: static methods, static fields, a
// constructor and instance methods, each a C++ function. Methods are found
// by name; calling one the class does not define throws
// java.lang.NoSuchMethodError, as the real bridge would.

#include "platform/bridge/JavaValue.h"

#include <functional>
#include <map>
#include <string>

namespace engine::bridge {

class JavaObject;

class JavaClass {
public:
    using StaticMethod = std::function<JavaValue(const JavaArgs& args)>;
    using InstanceMethod = std::function<JavaValue(JavaObject& self, const JavaArgs& args)>;
    using Constructor = std::function<void(JavaObject& self, const JavaArgs& args)>;

    explicit JavaClass(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }

    JavaClass& Static(const std::string& method, StaticMethod run);
    JavaClass& StaticField(const std::string& field, JavaValue value);
    JavaClass& Method(const std::string& method, InstanceMethod run);
    JavaClass& Construct(Constructor run);

    JavaValue CallStatic(const std::string& method, const JavaArgs& args) const;
    JavaValue GetStatic(const std::string& field) const;
    JavaValue CallMethod(JavaObject& self, const std::string& method, const JavaArgs& args) const;
    bool Constructible() const { return static_cast<bool>(construct_); }
    void RunConstructor(JavaObject& self, const JavaArgs& args) const;

private:
    std::string name_;
    std::map<std::string, StaticMethod, std::less<>> statics_;
    std::map<std::string, JavaValue, std::less<>> staticFields_;
    std::map<std::string, InstanceMethod, std::less<>> methods_;
    Constructor construct_;
};

}  // namespace engine::bridge
