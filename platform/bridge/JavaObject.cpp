/*
 * Logs calls and field reads on one object, then answers them from its class or its own field map.
 * Call does the logging and leaves the work to the virtual Dispatch, so a subclass can change the
 * answer and keep the log entry.
 */
#include "platform/bridge/JavaObject.h"

#include "platform/bridge/JavaClass.h"

namespace engine::bridge {

JavaObject::JavaObject(std::shared_ptr<const JavaClass> javaClass, std::weak_ptr<JavaCallLog> log)
    : class_(std::move(javaClass)), log_(std::move(log)) {}

const std::string& JavaObject::ClassName() const {
    // Static because a reference is returned; it serves objects built without a class.
    static const std::string none = "java.lang.Object";
    return class_ ? class_->Name() : none;
}

JavaValue JavaObject::Call(const std::string& method, const JavaArgs& args) {
    // The log is held weakly: once it is gone, the call still runs but leaves no entry.
    if (auto log = log_.lock()) log->Add({JavaCall::Kind::Instance, ClassName(), method, args});
    return Dispatch(method, args);
}

JavaValue JavaObject::Get(const std::string& field) const {
    if (auto log = log_.lock()) log->Add({JavaCall::Kind::Field, ClassName(), field, {}});
    auto it = fields_.find(field);
    if (it == fields_.end()) throw JavaException("java.lang.NoSuchFieldError", ClassName() + "." + field);
    return it->second;
}

JavaValue JavaObject::Dispatch(const std::string& method, const JavaArgs& args) {
    if (!class_) throw JavaException("java.lang.NoSuchMethodError", ClassName() + "." + method);
    return class_->CallMethod(*this, method, args);
}

}  // namespace engine::bridge
