#pragma once
// Step-wise routines as C++20 coroutines, owned by a component and resumed by
// the world once per frame in the routine phase:
//
//   engine::Routine Blink(Ref<Image> img) {
//       co_await engine::Seconds{0.5f};
//       co_await engine::NextFrame{};
//       engine::Until ready{[&] { return done; }};
//       co_await ready;
//
// g++ 12 destroys the temporaries of a co_await expression twice, so
// awaitables that own anything (a condition's captures) are made in a
// statement of their own and awaited by name; awaiting a temporary Until
// does not compile.
//       co_await operation;          // anything with bool IsDone() const
//       co_await OtherRoutine();     // runs it to the end first
//   }

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

struct NextFrame {};
struct Seconds {
    float value;
};
struct RealSeconds {
    float value;
};
struct Until {
    template <typename F>
    explicit Until(F&& f) : condition(std::forward<F>(f)) {}
    std::function<bool()> condition;
};

template <typename T>
concept Pollable = requires(const T& t) {
    { t.IsDone() } -> std::convertible_to<bool>;
};

template <typename T>
concept PollablePtr = requires(const T& t) {
    { t->IsDone() } -> std::convertible_to<bool>;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        std::function<bool()> wait;  // resume once this is true
        Handle child;                // a nested routine being awaited
        std::exception_ptr error;

        promise_type() = default;
        promise_type(const promise_type&) = delete;
        ~promise_type() {
            if (child) child.destroy();
        }

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        struct Suspend {
            bool ready = false;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Suspend await_transform(NextFrame);
        Suspend await_transform(Seconds s);
        Suspend await_transform(RealSeconds s);
        Suspend await_transform(Until& u);
        Suspend await_transform(Until&& u) = delete;  // name it first (see above)
        Suspend await_transform(Routine&& nested);

        template <Pollable T>
        auto await_transform(T& op) {
            wait = [&op] { return op.IsDone(); };
            return Suspend{};
        }
        template <PollablePtr P>
        auto await_transform(P op) {
            struct Awaiter {
                P op;
                bool await_ready() const noexcept { return op->IsDone(); }
                void await_suspend(std::coroutine_handle<>) const noexcept {}
                P await_resume() const noexcept { return op; }
            };
            wait = [op] { return op->IsDone(); };
            return Awaiter{std::move(op)};
        }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }

    // Advances the routine if what it waits for has happened. Returns false
    // once it has ended; rethrows what the routine body threw.
    bool Step();

    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

}  // namespace engine
