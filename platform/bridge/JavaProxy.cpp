/*
 * Answers instance calls by passing the method name and arguments to a stored handler.
 */
#include "platform/bridge/JavaProxy.h"

namespace engine::bridge {

JavaProxy::JavaProxy(std::string interfaceName, Handler handler, std::weak_ptr<JavaCallLog> log)
    : JavaObject(std::move(log)), interface_(std::move(interfaceName)), handler_(std::move(handler)) {}

JavaValue JavaProxy::Dispatch(const std::string& method, const JavaArgs& args) {
    // An empty handler answers null; invoking it would throw std::bad_function_call.
    if (!handler_) return {};
    return handler_(method, args);
}

}  // namespace engine::bridge
