#pragma once

// A multicast event of the ad layer: handlers run in subscription order, and
// each handler names its owner so the owner can take all of its handlers off.

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

template <class Delegate>
class ZorEvent {
public:
    void Subscribe(const void* owner, Delegate handler) {
        if (handler) handlers_.push_back({owner, std::move(handler)});
    }
    // Removes every handler of `owner` on this event.
    void Unsubscribe(const void* owner) {
        std::erase_if(handlers_, [owner](const Entry& e) { return e.owner == owner; });
    }

    // Runs a snapshot of the handlers, so a handler may subscribe or
    // unsubscribe (itself or others) without disturbing this raise.
    template <class... Args>
    void Raise(const Args&... args) const {
        const std::vector<Entry> snapshot = handlers_;
        for (const Entry& e : snapshot) e.handler(args...);
    }

    std::size_t Count() const { return handlers_.size(); }

private:
    struct Entry {
        const void* owner;
        Delegate handler;
    };
    std::vector<Entry> handlers_;
};
