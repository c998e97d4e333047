#pragma once
// Weak handles to engine objects. The scene tree owns nodes and nodes own
// components; everything else keeps a Ref, which notices when its object dies.

#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace engine {

// Thrown when code uses an object that has already been destroyed.
class MissingObject : public std::runtime_error {
public:
    explicit MissingObject(const std::string& what) : std::runtime_error(what) {}
};

struct ObjectHandle {
    bool alive = true;
};

// Base of every object a Ref can point at.
class Object {
public:
    Object() : handle_(std::make_shared<ObjectHandle>()) {}
    virtual ~Object() { handle_->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<ObjectHandle>& Handle() const { return handle_; }

private:
    std::shared_ptr<ObjectHandle> handle_;
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : object_(object) {
        if (object) handle_ = object->Handle();
    }
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : handle_(other.handle_), object_(other.object_) {}

    // True while the object exists (a destroy request takes effect at frame end).
    bool Alive() const { return object_ && handle_ && handle_->alive; }
    explicit operator bool() const { return Alive(); }

    T* Get() const {
        if (!Alive()) {
            throw MissingObject(std::string("missing object: a destroyed ") + typeid(T).name() +
                                " is still in use");
        }
        return object_;
    }
    T* TryGet() const { return Alive() ? object_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    void Reset() {
        handle_.reset();
        object_ = nullptr;
    }

    // Same target, dead or alive.
    bool operator==(const Ref& other) const { return object_ == other.object_ && handle_ == other.handle_; }
    bool operator==(const T* other) const { return Alive() ? object_ == other : other == nullptr; }

private:
    template <typename U>
    friend class Ref;
    std::shared_ptr<ObjectHandle> handle_;
    T* object_ = nullptr;
};

// A Ref downcast; empty when the object is gone or of another type.
template <typename To, typename From>
Ref<To> RefCast(const Ref<From>& from) {
    return Ref<To>(dynamic_cast<To*>(from.TryGet()));
}

}  // namespace engine
