#pragma once

// Base of every behaviour attached to a node: the engine calls its hooks
// (creation, start, every frame, every fixed step, application pause, destroy).

#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>

namespace platform {

class Engine;
class Node;

// Maps objects of a template to their copies while a subtree is copied, so that
// references inside the copied subtree point at the copy (outside ones stay).
class CloneMap {
public:
    void Add(const void* from, void* to) { map_[from] = to; }
    template <class T>
    T* Map(T* p) const {
        if (p == nullptr) return nullptr;
        const auto it = map_.find(static_cast<const void*>(p));
        return it == map_.end() ? p : static_cast<T*>(it->second);
    }

private:
    std::unordered_map<const void*, void*> map_;
};

class Component;

// What a component means to the picture, so the display list and the hit test
// read a node's parts without casts.
enum class DrawRole : unsigned char { None, Image, Text, Group, ClipRegion, Button };

// A non-owning reference to a component that knows when the component is gone
// (destroyed by the engine or deleted): Get() is then null.
class ComponentHandle {
public:
    ComponentHandle() = default;
    Component* Get() const {
        const auto alive = self_.lock();
        return alive ? *alive : nullptr;
    }
    bool Alive() const { return Get() != nullptr; }

private:
    friend class Component;
    explicit ComponentHandle(std::weak_ptr<Component* const> self) : self_(std::move(self)) {}
    std::weak_ptr<Component* const> self_;
};

class Component {
public:
    Component() = default;
    // A copy belongs to no node until it is attached; engine bookkeeping is not copied
    // (whether the class has frame hooks is the class's, so the copy keeps it).
    Component(const Component& other) : enabled_(other.enabled_), role_(other.role_), ticks_(other.ticks_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() { Invalidate(); }

    Node& GetNode() const { return *node_; }
    Engine& GetEngine() const;
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return started_; }
    DrawRole Role() const { return role_; }

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnDestroy() {}
    // A message delivered by name from the native side (one text argument).
    virtual void OnMessage(const std::string& /*method*/, const std::string& /*arg*/) {}

    virtual std::unique_ptr<Component> Clone() const = 0;
    // After a subtree copy: redirect references that pointed into the template.
    virtual void Remap(const CloneMap& /*map*/) {}

    // A reference that turns null once this component is destroyed; empty if it already is.
    ComponentHandle Handle() const;

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool on);

protected:
    void SetRole(DrawRole role) { role_ = role; }
    // What the node shows has changed (a drawn part's setters call it).
    void NoteDrawChange() const;

private:
    friend class Node;
    friend class Engine;
    // Registration of services (Service.h), run by the engine just before Awake
    // and just after OnDestroy. False: this copy gave way and does not wake.
    virtual bool EnlistService() { return true; }
    virtual void DischargeService() {}
    // Handles turn null.
    void Invalidate() const {
        if (self_) *self_ = nullptr;
    }

    bool enabled_ = true;
    DrawRole role_ = DrawRole::None;
    mutable std::shared_ptr<Component*> self_;  // made on the first Handle()
    Node* node_ = nullptr;
    unsigned long long seq_ = 0;  // creation order, 0 while not registered
    std::size_t slot_ = 0;        // index in the engine's live list
    // The class has an Update or FixedUpdate of its own, so the frame's passes visit it
    // (true unless AddComponent knows better from the type).
    bool ticks_ = true;
    std::size_t tickSlot_ = 0;  // index in the engine's list of those
    bool awoken_ = false;
    bool started_ = false;
    bool declined_ = false;  // a service copy that gave way: never woken
    bool destroyed_ = false;
};

inline ComponentHandle Component::Handle() const {
    if (destroyed_) return {};
    if (!self_) self_ = std::make_shared<Component*>(const_cast<Component*>(this));
    return ComponentHandle(self_);
}

// A ComponentHandle that knows the component's type: Get() is the component,
// or null once it is gone.
template <class T>
class ComponentRef {
public:
    ComponentRef() = default;
    ComponentRef(T* component)  // NOLINT(google-explicit-constructor): a pointer becomes its reference
        : handle_(component != nullptr ? component->Handle() : ComponentHandle()) {}
    T* Get() const { return static_cast<T*>(handle_.Get()); }
    explicit operator bool() const { return handle_.Alive(); }

private:
    ComponentHandle handle_;
};

// Whether T, or a class between it and Component, overrides Update or FixedUpdate.
template <class T>
constexpr bool HasFrameHooks() {
    return !std::is_same_v<decltype(&T::Update), void (Component::*)()> ||
           !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
}

// Gives a component its Clone() through its copy constructor.
template <class Derived, class Base = Component>
class ComponentT : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace platform
