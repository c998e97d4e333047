#include "platform/bridge/JavaClass.h"

#include "platform/bridge/JavaObject.h"

namespace engine::bridge {

JavaClass& JavaClass::Static(const std::string& method, StaticMethod run) {
    // Assignment replaces an earlier function of that name, so Java overloads share one entry and
    // must be told apart by their arguments.
    statics_[method] = std::move(run);
    return *this;
}

JavaClass& JavaClass::StaticField(const std::string& field, JavaValue value) {
    staticFields_[field] = std::move(value);
    return *this;
}

JavaClass& JavaClass::Method(const std::string& method, InstanceMethod run) {
    methods_[method] = std::move(run);
    return *this;
}

JavaClass& JavaClass::Construct(Constructor run) {
    construct_ = std::move(run);
    return *this;
}

JavaValue JavaClass::CallStatic(const std::string& method, const JavaArgs& args) const {
    auto it = statics_.find(method);
    if (it == statics_.end()) throw JavaException("java.lang.NoSuchMethodError", name_ + "." + method);
    return it->second(args);
}

JavaValue JavaClass::GetStatic(const std::string& field) const {
    auto it = staticFields_.find(field);
    if (it == staticFields_.end()) throw JavaException("java.lang.NoSuchFieldError", name_ + "." + field);
    return it->second;
}

JavaValue JavaClass::CallMethod(JavaObject& self, const std::string& method, const JavaArgs& args) const {
    auto it = methods_.find(method);
    if (it == methods_.end()) throw JavaException("java.lang.NoSuchMethodError", name_ + "." + method);
    return it->second(self, args);
}

void JavaClass::RunConstructor(JavaObject& self, const JavaArgs& args) const {
    // A class without a constructor function can still serve static calls, but making an object of
    // it fails here.
    if (!construct_) throw JavaException("java.lang.InstantiationException", name_);
    construct_(self, args);
}

}  // namespace engine::bridge
