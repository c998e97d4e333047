#pragma once
// A typed publish/subscribe channel. One channel carries six independent
// listener lists, one per payload arity (0 to 5). A non-empty list is bound to
// the concrete argument types of its first listener until it empties again:
// listeners or raises of other types are refused with an error line. Raising
// calls a copy of the list, so changes during a raise apply from the next one,
// and a failing listener is logged without stopping the others. A listener
// whose component is gone is dropped (and logged) wherever the channel meets
// it, so a new component at the freed address is a listener of its own.
//
//   EventsBase channel;
//   channel.On(this, &LoginPage::OnWxLogin);          // member of a component
//   channel.Emit(WeChatModule::wxCallbackStruct{...});
//   channel.Off(this, &LoginPage::OnWxLogin);
//
// The log wrapper is a parameter so that a game with its own gated log (the
// brick-breaker's) writes the same lines through it.

#include "foundation/Debug.h"
#include "foundation/TypeName.h"
#include "platform/core/Guard.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Ref.h"

#include <fmt/format.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace Quon::Kesh {

template <typename LogWrapper>
class BasicEventsBase {
public:
    static constexpr size_t kSlotCount = 6;

    // A listener taking Args by value. Two listeners are equal when they are
    // the same member function of the same object, the same free function, or
    // copies of one callable. Engine objects are told apart by their handle,
    // never by address: the allocator reuses the address of a dead one.
    template <typename... Args>
    class EventCallBack {
    public:
        static_assert(sizeof...(Args) < kSlotCount, "a channel carries at most five payload values");

        // A member function of `target`. Components are held by a weak handle,
        // so a listener whose component is gone fails (and is logged) instead
        // of touching freed memory.
        template <typename C, typename... Params>
            requires(sizeof...(Params) == sizeof...(Args) && (std::is_same_v<std::decay_t<Params>, Args> && ...))
        EventCallBack(C* target, void (C::*method)(Params...)) : target_(target), handle_(HandleOf(target)) {
            StoreMethod(method);
            function_ = BindMember(target, method);
        }
        template <typename C, typename... Params>
            requires(sizeof...(Params) == sizeof...(Args) && (std::is_same_v<std::decay_t<Params>, Args> && ...))
        EventCallBack(const C* target, void (C::*method)(Params...) const)
            : target_(target), handle_(HandleOf(target)) {
            StoreMethod(method);
            function_ = BindMember(target, method);
        }
        template <typename... Params>
            requires(sizeof...(Params) == sizeof...(Args) && (std::is_same_v<std::decay_t<Params>, Args> && ...))
        EventCallBack(void (*function)(Params...)) : function_(function) {
            StoreMethod(function);
        }
        // Any other callable: equal only to copies of this callback.
        template <typename F>
            requires(!std::is_pointer_v<std::decay_t<F>> && !std::is_same_v<std::decay_t<F>, EventCallBack> &&
                     std::is_invocable_v<F&, const Args&...>)
        explicit EventCallBack(F function)
            : function_(std::move(function)), token_(std::make_shared<const char>('\0')) {}

        void operator()(const Args&... args) const { function_(args...); }

        bool operator==(const EventCallBack& other) const {
            return target_ == other.target_ && handle_ == other.handle_ && token_ == other.token_ &&
                   method_ == other.method_;
        }

        // False once the engine object it calls is gone.
        bool Alive() const { return !handle_ || handle_->alive; }

    private:
        // Itanium member function pointers are two words; free function
        // pointers one.
        using MethodBytes = std::array<unsigned char, 2 * sizeof(void*)>;

        template <typename M>
        void StoreMethod(M method) {
            static_assert(sizeof(M) <= sizeof(MethodBytes));
            std::memcpy(method_.data(), &method, sizeof(M));
        }

        template <typename C>
        static std::shared_ptr<engine::ObjectHandle> HandleOf(C* target) {
            if constexpr (std::is_base_of_v<engine::Object, std::remove_const_t<C>>) {
                return target ? target->Handle() : nullptr;
            } else {
                return nullptr;
            }
        }

        template <typename C, typename M>
        static std::function<void(const Args&...)> BindMember(C* target, M method) {
            using Plain = std::remove_const_t<C>;
            if constexpr (std::is_base_of_v<engine::Object, Plain>) {
                engine::Ref<Plain> ref(const_cast<Plain*>(target));
                return [ref, method](const Args&... args) { (ref.Get()->*method)(args...); };
            } else {
                return [target, method](const Args&... args) { (target->*method)(args...); };
            }
        }

        std::function<void(const Args&...)> function_;
        const void* target_ = nullptr;  // identity only, never dereferenced
        std::shared_ptr<engine::ObjectHandle> handle_;  // identity of an engine object target
        MethodBytes method_{};
        std::shared_ptr<const char> token_;
    };

    BasicEventsBase() = default;
    BasicEventsBase(const BasicEventsBase&) = delete;
    BasicEventsBase& operator=(const BasicEventsBase&) = delete;

    template <typename... Args>
    void On(const EventCallBack<Args...>& callBack) {
        constexpr size_t index = sizeof...(Args);
        DropDead(index);
        if (!AddingListen(index, callBack)) return;
        if (!DelegateArr[index]) DelegateArr[index] = std::make_unique<ListenerList<Args...>>();
        List<Args...>(index)->callBacks.push_back(callBack);
    }
    template <typename... Args>
    void Off(const EventCallBack<Args...>& callBack) {
        constexpr size_t index = sizeof...(Args);
        DropDead(index);
        if (!RemovingListen(index, callBack)) return;
        auto& callBacks = List<Args...>(index)->callBacks;
        for (size_t i = callBacks.size(); i-- > 0;) {
            if (callBacks[i] == callBack) {
                callBacks.erase(callBacks.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
        if (callBacks.empty()) DelegateArr[index].reset();
    }

    // Member-function shorthands: the listener type follows the parameters.
    template <typename C, typename... Params>
    void On(C* target, void (C::*method)(Params...)) {
        On(EventCallBack<std::decay_t<Params>...>(target, method));
    }
    template <typename C, typename... Params>
    void Off(C* target, void (C::*method)(Params...)) {
        Off(EventCallBack<std::decay_t<Params>...>(target, method));
    }

    // String literals travel as std::string, so Emit("ok") reaches listeners
    // taking std::string.
    template <typename... Values>
    void Emit(Values&&... values) {
        using Call = EventCallBack<Payload<Values>...>;
        constexpr size_t index = sizeof...(Values);
        DropDead(index);
        if (!DelegateArr[index]) {
            LogWrapper::LogError("Emit Event error Delegate is null !~");
            if constexpr (index == 1) LogWrapper::Log(TypeName(typeid(*this)));
            return;
        }
        if (DelegateArr[index]->type != std::type_index(typeid(Call))) {
            LogWrapper::LogError(fmt::format("广播事件错误：事件{}对应委托具有不同的类型", ""));
            return;
        }
        DynamicInvoke(List<Payload<Values>...>(index)->callBacks, Payload<Values>(std::forward<Values>(values))...);
    }

private:
    template <typename T>
    using Payload = std::conditional_t<std::is_same_v<std::decay_t<T>, const char*> ||
                                           std::is_same_v<std::decay_t<T>, char*>,
                                       std::string, std::decay_t<T>>;

    struct ListenerListBase {
        explicit ListenerListBase(const std::type_info& t) : type(t), typeName(TypeName(t)) {}
        virtual ~ListenerListBase() = default;
        // Removes the listeners whose engine object is gone; how many.
        virtual size_t DropDead() = 0;
        virtual bool Empty() const = 0;
        std::type_index type;
        std::string typeName;
    };
    template <typename... Args>
    struct ListenerList : ListenerListBase {
        ListenerList() : ListenerListBase(typeid(EventCallBack<Args...>)) {}
        bool Empty() const override { return callBacks.empty(); }
        size_t DropDead() override {
            return std::erase_if(callBacks, [](const EventCallBack<Args...>& c) { return !c.Alive(); });
        }
        std::vector<EventCallBack<Args...>> callBacks;
    };

    template <typename... Args>
    ListenerList<Args...>* List(size_t index) const {
        return static_cast<ListenerList<Args...>*>(DelegateArr[index].get());
    }

    // A component that died without unsubscribing leaves its registration
    // behind; it goes here, and a slot left empty is free for any type again.
    void DropDead(size_t index) {
        ListenerListBase* slot = DelegateArr[index].get();
        if (!slot) return;
        if (const size_t dropped = slot->DropDead()) {
            engine::Log::Warningf("event channel: {} listener(s) of a missing object dropped", dropped);
            if (slot->Empty()) DelegateArr[index].reset();
        }
    }
    void Clear() {
        for (auto& slot : DelegateArr) slot.reset();
    }

    template <typename... Args>
    bool AddingListen(size_t index, const EventCallBack<Args...>& callBack) const {
        const ListenerListBase* slot = DelegateArr[index].get();
        if (!slot) return true;
        if (slot->type != std::type_index(typeid(EventCallBack<Args...>))) {
            LogWrapper::LogError(fmt::format("尝试为事件 {} 添加不同类型的委托，当前事件所对应的委托是 {}，要添加的委托是 {}", "",
                                        slot->typeName, TypeName(typeid(EventCallBack<Args...>))));
            return false;
        }
        const auto& callBacks = List<Args...>(index)->callBacks;
        // Only a sole registration is compared: beside others, a listener may
        // be added again and is then called once per registration.
        if (callBacks.size() == 1 && callBacks.front() == callBack) {
            LogWrapper::LogError("尝试为事件 添加相同的委托!");
            return false;
        }
        return true;
    }

    template <typename... Args>
    bool RemovingListen(size_t index, const EventCallBack<Args...>&) const {
        const ListenerListBase* slot = DelegateArr[index].get();
        return slot && slot->type == std::type_index(typeid(EventCallBack<Args...>));
    }

    template <typename... Args>
    static void DynamicInvoke(const std::vector<EventCallBack<Args...>>& callBacks, const Args&... args) {
        const std::vector<EventCallBack<Args...>> snapshot = callBacks;
        for (const auto& callBack : snapshot) {
            engine::Guard("event listener", [&] { callBack(args...); });
        }
    }

    std::array<std::unique_ptr<ListenerListBase>, kSlotCount> DelegateArr;
    // Channels live for the process; tests start each case with none heard.
    engine::ProcessState::Registration processState_{"event channel", [this] { Clear(); }};
};

using EventsBase = BasicEventsBase<Debug>;

}  // namespace Quon::Kesh
