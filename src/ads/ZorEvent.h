#pragma once

// The bridge's events are the game's one kind of event (platform::Listeners):
// every handler has an owner component and leaves with it, also in the middle
// of a raise, so nobody takes a handler off by hand. ZorEvent<Delegate> is the
// list of one delegate's handlers, run in subscription order.

#include <functional>

#include "platform/Listeners.h"

namespace zorevent_detail {

template <class Delegate>
struct ListenersOf;

template <class... Args>
struct ListenersOf<std::function<void(Args...)>> {
    using type = platform::Listeners<Args...>;
};

}  // namespace zorevent_detail

template <class Delegate>
using ZorEvent = typename zorevent_detail::ListenersOf<Delegate>::type;
