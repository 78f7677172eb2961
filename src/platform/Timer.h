#pragma once

// The delayed-task utility: run `task` once after `delay` seconds of scaled
// game time, on the given component (the task dies with it).

#include <functional>

#include "platform/Engine.h"

class Timer {
public:
    static platform::TaskId Schedule(platform::Component& owner, double delay, std::function<void()> task) {
        return owner.GetEngine().Schedule(owner, delay, std::move(task));
    }
};
