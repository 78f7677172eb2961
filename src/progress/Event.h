#pragma once

// A list of callbacks raised together. Add returns an id to remove the
// callback with; callbacks added or removed while the event is being raised
// take effect from the next raise (a removed one is not called any more).

#include <functional>
#include <map>
#include <utility>

namespace progress {

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    int Add(Callback callback) {
        const int id = next_++;
        callbacks_.emplace(id, std::move(callback));
        return id;
    }
    void Remove(int id) { callbacks_.erase(id); }
    std::size_t Count() const { return callbacks_.size(); }

    void Raise(Args... args) {
        const auto snapshot = callbacks_;
        for (const auto& [id, callback] : snapshot) {
            if (callbacks_.count(id) != 0 && callback) callback(args...);
        }
    }

private:
    std::map<int, Callback> callbacks_;  // id order is subscription order
    int next_ = 1;
};

}  // namespace progress
