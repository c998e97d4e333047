/*
 * Builds toasts and alerts by copying a template under the caller's parent and filling in the
 * copy. The outer functions forward to MB, whose alert functions hand ShowAlert a lambda that
 * picks the visible buttons and binds them. ShowAlert gets the copy, sets its texts and runs that
 * lambda, all inside Fill, so a failure at any of these steps removes the whole copy. The two
 * templates are kept in AlertGo and ToastGo between calls.
 */
#include "foundation/Notice.h"

#include "foundation/AnimationMgr.h"
#include "foundation/Toast.h"
#include "platform/core/Guard.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/ui/TemplateWiring.h"
#include "platform/ui/Text.h"

namespace Quon::Kesh {

namespace {

using engine::ui::NeedChild;

void SetText(engine::Node& from, const std::string& path, const std::string& text) {
    engine::ui::NeedComponent<engine::ui::Text>(from, path).SetText(text);
}

// A copy of `prefab` under `parent`; nullptr (logged) without either.
engine::Node* Copy(engine::Node* parent, ResMgr::Prefab& prefab, const std::string& path) {
    // `prefab` is the caller's static slot, so a template once found is not looked up again. A
    // failed lookup leaves the slot null, and the next call asks ResMgr again.
    if (!prefab) prefab = ResMgr::GetPrefab(path);
    if (!prefab) {
        engine::Log::Errorf("notice template \"{}\" is missing", path);
        return nullptr;
    }
    if (!parent) {
        engine::Log::Errorf("notice \"{}\" without a parent", path);
        return nullptr;
    }
    return &parent->GetWorld().Instantiate(*prefab, parent);
}

// Runs `fill` on a fresh copy. A copy its template cannot fill (a missing
// part) is logged and removed again: a half-made alert would block the
// screen without a working button, and the caller's flow goes on.
void Fill(engine::Node& copy, const char* what, const std::function<void(engine::Node&)>& fill) {
    if (!engine::Guard(what, [&] { fill(copy); })) copy.GetWorld().Destroy(copy);
}

void ShowAlert(engine::Node* parent, const std::string& title, const std::string& content,
               const std::function<void(engine::Node&)>& buttons) {
    engine::Node* alert = Copy(parent, Notice::MB::AlertGo, AnimationMgr::kAlertPath);
    if (!alert) return;
    // `buttons` runs after the texts and under the same guard, so a missing button node takes the
    // alert down just as a missing text does. The lambdas may capture by reference because Fill
    // runs them before it returns.
    Fill(*alert, "notice alert", [&](engine::Node& a) {
        SetText(a, "BG/title", title);
        SetText(a, "BG/tipText", content);
        buttons(a);
    });
}

// Binds `press` to the button at `path`; a template without it is left unbound.
void Bind(engine::Node& alert, const std::string& path, std::function<void(engine::Node&)> press) {
    engine::Node* node = alert.Find(path);
    if (!node) return;
    // The handler holds a weak handle instead of a pointer, so a click that arrives after the
    // alert is gone does nothing.
    engine::ui::OnClick(*node, alert, [target = engine::Ref<engine::Node>(&alert), press = std::move(press)] {
        if (engine::Node* a = target.TryGet()) press(*a);
    });
}

// Destroys the alert, then runs `call`.
std::function<void(engine::Node&)> Closing(Notice::Call call) {
    return [call = std::move(call)](engine::Node& alert) {
        alert.GetWorld().Destroy(alert);
        // An empty `call` is allowed: the button then only closes the alert.
        if (call) call();
    };
}

}  // namespace

void Notice::ShowToast(engine::Node* parent, const std::string& content) { MB::ShowToast(parent, content); }

void Notice::ShowOneButtonAlert(engine::Node* parent, const std::string& title, const std::string& content,
                                Call callback) {
    MB::ShowOneButtonAlert(parent, title, content, std::move(callback));
}

// The callable's parameters choose between the two overloads: a lambda without parameters becomes
// a Call, one taking a Node& becomes an AlertCall. A bare nullptr fits both and does not compile,
// so an empty callback has to be passed with its type.
void Notice::ShowOneButtonAlert(engine::Node* parent, const std::string& title, const std::string& content,
                                AlertCall callback) {
    MB::ShowOneButtonAlert(parent, title, content, std::move(callback));
}

void Notice::ShowTwoButtonAlert(engine::Node* parent, const std::string& title, const std::string& content,
                                Call cancelCallback, Call confirmCallback) {
    MB::ShowTwoButtonAlert(parent, title, content, std::move(cancelCallback), std::move(confirmCallback));
}

void Notice::MB::ShowToast(engine::Node* parent, const std::string& content) {
    engine::Node* toast = Copy(parent, ToastGo, AnimationMgr::kToastPath);
    if (!toast) return;
    Fill(*toast, "notice toast", [&](engine::Node& t) {
        SetText(t, "toastTip/Text", content);
        // Toast goes on the child "toastTip", not on the root of the copy, and only once the text
        // is in place.
        NeedChild(t, "toastTip").AddComponent<Toast>();
    });
}

void Notice::MB::ShowOneButtonAlert(engine::Node* parent, const std::string& title, const std::string& content,
                                    Call callback) {
    ShowAlert(parent, title, content, [&](engine::Node& alert) {
        NeedChild(alert, "BG/Button_oneButton").SetActive(true);
        NeedChild(alert, "BG/Button_twoButton").SetActive(false);
        // Moves out of the outer parameter, which is captured by reference, so this lambda must
        // not run more than once per call.
        Bind(alert, "BG/Button_oneButton", Closing(std::move(callback)));
    });
}

void Notice::MB::ShowOneButtonAlert(engine::Node* parent, const std::string& title, const std::string& content,
                                    AlertCall callback) {
    ShowAlert(parent, title, content, [&](engine::Node& alert) {
        NeedChild(alert, "BG/Button_oneButton").SetActive(true);
        NeedChild(alert, "BG/Button_twoButton").SetActive(false);
        // Closing is left out on purpose of the contract: the alert itself is handed on and stays
        // up. With an empty callback a click has no effect.
        Bind(alert, "BG/Button_oneButton", [callback = std::move(callback)](engine::Node& a) {
            if (callback) callback(a);
        });
    });
}

void Notice::MB::ShowTwoButtonAlert(engine::Node* parent, const std::string& title, const std::string& content,
                                    Call cancelCallback, Call confirmCallback) {
    ShowAlert(parent, title, content, [&](engine::Node& alert) {
        // Only the single button is switched off here. The pair "BG/Button_twoButton" keeps the
        // active state its template gives it.
        NeedChild(alert, "BG/Button_oneButton").SetActive(false);
        Bind(alert, "BG/Button_twoButton/Button_confirm", Closing(std::move(confirmCallback)));
        Bind(alert, "BG/Button_twoButton/Button_cancel", Closing(std::move(cancelCallback)));
    });
}

// These slots share ownership of their templates, so clearing ResMgr's map alone would leave the
// old ones in use here.
void Notice::MB::ResetProcessState() {
    AlertGo.reset();
    ToastGo.reset();
}

}  // namespace Quon::Kesh
