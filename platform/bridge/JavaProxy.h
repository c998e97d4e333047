#pragma once
// A Java interface implemented in C++ (a listener handed to an SDK): calls the
// Java side makes on it are logged and dispatched to the handler. The handler
// should hold Refs, never raw pointers, to scene objects.

#include "platform/bridge/JavaObject.h"

#include <functional>

namespace engine::bridge {

class JavaProxy : public JavaObject {
public:
    using Handler = std::function<JavaValue(const std::string& method, const JavaArgs& args)>;

    JavaProxy(std::string interfaceName, Handler handler, std::weak_ptr<JavaCallLog> log);

    const std::string& ClassName() const override { return interface_; }

protected:
    JavaValue Dispatch(const std::string& method, const JavaArgs& args) override;

private:
    std::string interface_;
    Handler handler_;
};

}  // namespace engine::bridge
