#include "platform/bridge/JavaBridge.h"

#include "platform/bridge/BridgeNames.h"
#include "platform/bridge/ChannelModuleStandIns.h"
#include "platform/bridge/WeChatStandIn.h"
#include "platform/bridge/XiaoMiGameCenterStandIn.h"
#include "platform/core/World.h"

namespace engine::bridge {
namespace {

// TextArg reads the text back from this same "value" field, so both must use one name.
std::shared_ptr<JavaClass> MakeJavaString() {
    auto cls = std::make_shared<JavaClass>(kJavaString);
    cls->Construct([](JavaObject& self, const JavaArgs& args) { self.Set("value", TextArg(args, 0)); });
    return cls;
}

}  // namespace

JavaBridge::JavaBridge() : log_(std::make_shared<JavaCallLog>()) {
    Register(MakeJavaString());
    Register(MakeWeChatStandIn());
    Register(MakeOppoModuleStandIn());
    Register(MakeVivoModuleStandIn());
    Register(MakeXiaoMiModuleStandIn());
    // Kept as a member besides being registered, because XiaoMiGameCenter() hands it out.
    xiaomi_ = std::make_shared<XiaoMiGameCenterStandIn>(log_);
    xiaomi_->RegisterWith(*this);
}

JavaBridge::~JavaBridge() = default;

JavaBridge& JavaBridge::Current() { return World::Current().Service<JavaBridge>(); }

void JavaBridge::Register(std::shared_ptr<JavaClass> javaClass) {
    const std::string name = javaClass->Name();
    // Objects made from a replaced class hold their own pointer to it and go on using its methods.
    classes_[name] = std::move(javaClass);
}

std::shared_ptr<const JavaClass> JavaBridge::FindClass(const std::string& name) const {
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : it->second;
}

const JavaClass& JavaBridge::ClassOrThrow(const std::string& name) const {
    auto it = classes_.find(name);
    if (it == classes_.end()) throw JavaException("java.lang.ClassNotFoundException", name);
    return *it->second;
}

JavaValue JavaBridge::CallStatic(const std::string& className, const std::string& method, const JavaArgs& args) {
    log_->Add({JavaCall::Kind::Static, className, method, args});
    return ClassOrThrow(className).CallStatic(method, args);
}

JavaValue JavaBridge::GetStatic(const std::string& className, const std::string& field) {
    log_->Add({JavaCall::Kind::StaticField, className, field, {}});
    return ClassOrThrow(className).GetStatic(field);
}

std::shared_ptr<JavaObject> JavaBridge::New(const std::string& className, const JavaArgs& args) {
    log_->Add({JavaCall::Kind::New, className, "", args});
    // The lookup does not go through ClassOrThrow because the object must share ownership of its
    // class, which a plain reference could not give.
    auto it = classes_.find(className);
    if (it == classes_.end()) throw JavaException("java.lang.ClassNotFoundException", className);
    auto object = std::make_shared<JavaObject>(it->second, log_);
    it->second->RunConstructor(*object, args);
    return object;
}

std::shared_ptr<JavaObject> JavaBridge::NewString(const std::string& text) { return New(kJavaString, {text}); }

std::shared_ptr<JavaProxy> JavaBridge::NewProxy(const std::string& interfaceName, JavaProxy::Handler handler) {
    // The interface name is not looked up, so a proxy needs no registered class.
    auto proxy = std::make_shared<JavaProxy>(interfaceName, std::move(handler), log_);
    log_->Add({JavaCall::Kind::Proxy, interfaceName, "", {}});
    return proxy;
}

std::vector<JavaCall> JavaBridge::CallsTo(const std::string& className, const std::string& member) const {
    std::vector<JavaCall> out;
    // The matches are copies and survive ClearCalls. New and Proxy entries have an empty member,
    // so they are found with "".
    for (const JavaCall& call : log_->Calls()) {
        if (call.className == className && call.member == member) out.push_back(call);
    }
    return out;
}

void JavaBridge::InjectCallback(const std::string& objectName, const std::string& method,
                                const BridgeCallback& callback) {
    SendCallback(objectName, method, callback);
}

}  // namespace engine::bridge
