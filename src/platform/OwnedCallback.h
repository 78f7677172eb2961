#pragma once

// A callback with an owner component: it never runs once its owner is
// destroyed, and a template copy (Remap) hands it to the owner's copy.
// Used by control listeners, ad answers and web answers, which may all arrive
// after the screen that asked is gone.

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/Component.h"

namespace platform {

template <class Signature>
class OwnedCallback;

template <class... Args>
class OwnedCallback<void(Args...)> {
public:
    OwnedCallback() = default;
    // No callback: callers write nullptr where they want no answer.
    OwnedCallback(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)

    // `fn` is a member function of the owner (`&MyButton::OnButtonClick`), a
    // callable taking the owner first, or a callable taking only the arguments.
    // Only the first two follow a template copy to the owner's copy; a callable
    // of the third kind must not reach into the template (the owner then only
    // bounds its lifetime).
    template <class T, class F>
    OwnedCallback(T& owner, F fn) : owner_(owner.Handle()), owned_(true) {
        static_assert(std::is_base_of_v<Component, T>, "the owner is a component");
        if constexpr (std::is_invocable_v<F&, T&, Args...>) {
            fn_ = [fn = std::move(fn)](Component* c, Args... args) mutable {
                std::invoke(fn, static_cast<T&>(*c), std::forward<Args>(args)...);
            };
        } else {
            static_assert(std::is_invocable_v<F&, Args...>,
                          "the callable takes the owner and the arguments, or the arguments");
            fn_ = [fn = std::move(fn)](Component*, Args... args) mutable {
                std::invoke(fn, std::forward<Args>(args)...);
            };
        }
    }
    template <class T, class F>
    OwnedCallback(T* owner, F fn) : OwnedCallback(*owner, std::move(fn)) {}

    // Without an owner, for tests and builders where the lifetime is obvious.
    static OwnedCallback Unowned(std::function<void(Args...)> fn) {
        OwnedCallback cb;
        if (fn) cb.fn_ = [fn = std::move(fn)](Component*, Args... args) { fn(std::forward<Args>(args)...); };
        return cb;
    }

    // Set, and its owner (if it has one) is alive.
    explicit operator bool() const { return fn_ && (!owned_ || owner_.Alive()); }
    Component* Owner() const { return owner_.Get(); }

    // Does nothing once the owner is gone.
    void operator()(Args... args) const {
        if (!fn_) return;
        Component* owner = nullptr;
        if (owned_ && (owner = owner_.Get()) == nullptr) return;
        fn_(owner, std::forward<Args>(args)...);
    }

    // After a subtree copy: an owner inside the copied subtree becomes its copy.
    void Remap(const CloneMap& map) {
        if (!owned_) return;
        Component* owner = owner_.Get();
        if (owner == nullptr) {
            *this = {};
            return;
        }
        owner_ = map.Map(owner)->Handle();
    }

private:
    ComponentHandle owner_;
    bool owned_ = false;
    std::function<void(Component*, Args...)> fn_;
};

}  // namespace platform
