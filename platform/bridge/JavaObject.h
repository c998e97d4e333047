#pragma once
// A Java object on the stand-in side: its class, its fields, and instance
// calls dispatched to the methods its class defines. Every call through
// Call() is written to the bridge's call log.

#include "platform/bridge/JavaCallLog.h"
#include "platform/bridge/JavaValue.h"

#include <map>
#include <memory>
#include <string>

namespace engine::bridge {

class JavaClass;

class JavaObject : public std::enable_shared_from_this<JavaObject> {
public:
    JavaObject(std::shared_ptr<const JavaClass> javaClass, std::weak_ptr<JavaCallLog> log);
    virtual ~JavaObject() = default;
    JavaObject(const JavaObject&) = delete;
    JavaObject& operator=(const JavaObject&) = delete;

    virtual const std::string& ClassName() const;

    JavaValue Call(const std::string& method, const JavaArgs& args = {});
    template <typename T>
    T Call(const std::string& method, const JavaArgs& args = {}) {
        return JavaAs<T>(Call(method, args));
    }

    // A field read (java.lang.NoSuchFieldError when it has none).
    JavaValue Get(const std::string& field) const;
    bool HasField(const std::string& field) const { return fields_.count(field) != 0; }
    // Stand-in side.
    void Set(const std::string& field, JavaValue value) { fields_[field] = std::move(value); }

protected:
    JavaObject(std::weak_ptr<JavaCallLog> log) : log_(std::move(log)) {}
    virtual JavaValue Dispatch(const std::string& method, const JavaArgs& args);

private:
    std::shared_ptr<const JavaClass> class_;
    std::weak_ptr<JavaCallLog> log_;
    std::map<std::string, JavaValue, std::less<>> fields_;
};

}  // namespace engine::bridge
