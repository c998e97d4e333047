#pragma once
// The Java bridge of the phone build, with stand-ins on the desktop: Java
// classes by name, static calls and fields, new objects, instance calls and
// interface proxies. One per world; it starts with the desktop stand-ins
// registered (WeChat, the channel store modules, the Xiaomi game center), and
// tests may replace any class with a scripted one. Every crossing is in
// Calls(); native results come back as engine::SendMessage callbacks.

#include "platform/bridge/BridgeCallback.h"
#include "platform/bridge/JavaCallLog.h"
#include "platform/bridge/JavaClass.h"
#include "platform/bridge/JavaObject.h"
#include "platform/bridge/JavaProxy.h"

#include <map>
#include <memory>
#include <string>

namespace engine::bridge {

class XiaoMiGameCenterStandIn;

class JavaBridge {
public:
    JavaBridge();
    ~JavaBridge();

    static JavaBridge& Current();

    // Adds a class, or replaces the one with the same name.
    void Register(std::shared_ptr<JavaClass> javaClass);
    std::shared_ptr<const JavaClass> FindClass(const std::string& name) const;

    // java.lang.ClassNotFoundException for an unknown class.
    JavaValue CallStatic(const std::string& className, const std::string& method, const JavaArgs& args = {});
    template <typename T>
    T CallStatic(const std::string& className, const std::string& method, const JavaArgs& args = {}) {
        return JavaAs<T>(CallStatic(className, method, args));
    }
    JavaValue GetStatic(const std::string& className, const std::string& field);
    std::shared_ptr<JavaObject> New(const std::string& className, const JavaArgs& args = {});
    // A "java.lang.String" object holding the text.
    std::shared_ptr<JavaObject> NewString(const std::string& text);
    std::shared_ptr<JavaProxy> NewProxy(const std::string& interfaceName, JavaProxy::Handler handler);

    const std::vector<JavaCall>& Calls() const { return log_->Calls(); }
    std::vector<JavaCall> CallsTo(const std::string& className, const std::string& member) const;
    void ClearCalls() { log_->Clear(); }
    std::weak_ptr<JavaCallLog> CallLog() const { return log_; }

    // What the native side does to answer: objectName.method(JSON) at the next frame.
    static void InjectCallback(const std::string& objectName, const std::string& method,
                               const BridgeCallback& callback);

    // The Xiaomi game-center stand-in, so that tests can finish its listeners.
    XiaoMiGameCenterStandIn& XiaoMiGameCenter() { return *xiaomi_; }

private:
    const JavaClass& ClassOrThrow(const std::string& name) const;

    std::shared_ptr<JavaCallLog> log_;
    std::map<std::string, std::shared_ptr<const JavaClass>, std::less<>> classes_;
    std::shared_ptr<XiaoMiGameCenterStandIn> xiaomi_;
};

}  // namespace engine::bridge
