#pragma once

// The game's one kind of event: a list of listeners, each with an owner
// component (or, for builders and tests where the lifetime is obvious, none).
// A listener whose owner is gone is dropped and never called, also when the
// owner goes while the event is being raised; nobody unsubscribes by hand.
// A template copy hands each listener to its owner's copy. Controls' clicks,
// the dialogs' events, the wallet's and the engine's scene loads use it.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "platform/OwnedCallback.h"

namespace platform {

template <class... Args>
class Listeners {
public:
    using Callback = OwnedCallback<void(Args...)>;

    void Add(Callback callback) {
        Prune();  // a long-lived event heard by short-lived owners stays small
        if (callback) list_.push_back(std::move(callback));
    }
    // owner.method or a callable, owned by `owner` (see OwnedCallback).
    template <class T, class F>
    void Add(T& owner, F fn) {
        Add(Callback(owner, std::move(fn)));
    }
    template <class T, class F>
    void Add(T* owner, F fn) {
        Add(Callback(owner, std::move(fn)));
    }
    // Without an owner.
    void Add(std::function<void(Args...)> fn) { Add(Callback::Unowned(std::move(fn))); }

    // Every listener whose owner lives, in the order added. A listener may
    // change the list; the ones added meanwhile wait for the next call.
    void Invoke(Args... args) {
        Prune();
        const auto listeners = list_;
        for (const auto& listener : listeners) listener(args...);
    }

    void Remap(const CloneMap& map) {
        for (auto& listener : list_) listener.Remap(map);
        Prune();
    }
    // Listeners that would be called now.
    std::size_t Size() const {
        return static_cast<std::size_t>(
            std::count_if(list_.begin(), list_.end(), [](const Callback& c) { return static_cast<bool>(c); }));
    }

private:
    void Prune() {
        std::erase_if(list_, [](const Callback& c) { return !c; });
    }

    std::vector<Callback> list_;
};

}  // namespace platform
