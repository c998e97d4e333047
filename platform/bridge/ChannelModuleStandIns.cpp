/*
 * Builds three Java classes from tables of method names and argument letters. MakeModule turns
 * each row into a static method whose closure runs Check on the arguments and then answers true.
 * Check throws JavaException on a mismatch, so true is reached only by a call that fits its row.
 */
#include "platform/bridge/ChannelModuleStandIns.h"

#include "platform/bridge/BridgeNames.h"

#include <fmt/format.h>

#include <utility>
#include <vector>

namespace engine::bridge {
namespace {

// One letter per argument: T text, I int, Z boolean, ? anything.
struct Signature {
    const char* method;
    const char* args;
};

// The count is compared first, so three arguments to a "TTIT" method fail with "takes 4 arguments,
// not 3" before any type is looked at.
void Check(const std::string& className, const Signature& sig, const JavaArgs& args) {
    const std::string_view kinds = sig.args;
    if (args.size() != kinds.size()) {
        throw JavaException("java.lang.NoSuchMethodError",
                            fmt::format("{}.{} takes {} arguments, not {}", className, sig.method, kinds.size(),
                                        args.size()));
    }
    for (size_t i = 0; i < kinds.size(); ++i) {
        switch (kinds[i]) {
            // The reader's result is dropped; it is called for the exception it throws on a wrong
            // type.
            case 'T': TextArg(args, i); break;
            case 'I': IntArg(args, i); break;
            case 'Z': BoolArg(args, i); break;
            // The ? letter lands here, so null passes too.
            default: break;
        }
    }
}

std::shared_ptr<JavaClass> MakeModule(const char* className, const std::vector<Signature>& signatures) {
    auto cls = std::make_shared<JavaClass>(className);
    for (const Signature& sig : signatures) {
        // sig is copied into the closure because the caller's table is a temporary; the copied
        // pointers stay valid because they point at string literals.
        cls->Static(sig.method, [name = std::string(className), sig](const JavaArgs& args) -> JavaValue {
            Check(name, sig, args);
            return true;
        });
    }
    return cls;
}

}  // namespace

std::shared_ptr<JavaClass> MakeOppoModuleStandIn() {
    return MakeModule(kOppoClass, {{"initOppo", "TT"},
                                   {"sdkDoLoign", ""},
                                   {"doPay", "TTIT"},
                                   {"doSinglePay", "TTIT"},
                                   {"doGetTokenAndSsoid", ""},
                                   {"getVIPGrade", ""},
                                   {"sendRoleInfo", "??????"},
                                   {"getVerifiedInfo", ""}});
}

std::shared_ptr<JavaClass> MakeVivoModuleStandIn() {
    return MakeModule(kVivoClass, {{"payWithoutLogin", "TTTTT"}, {"initSDK", "TTTZT"}, {"ExitGame", ""}});
}

std::shared_ptr<JavaClass> MakeXiaoMiModuleStandIn() {
    return MakeModule(kXiaoMiClass, {{"login", ""},
                                     {"repeatpay", "T?TT"},
                                     {"unrepeatpay", "T?TT"},
                                     {"produceCodePay", "T?TT"},
                                     {"moneypayment", "?TT"},
                                     {"OrderReport", "?T"},
                                     {"ExitGame", ""}});
}

}  // namespace engine::bridge
