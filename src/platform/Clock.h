#pragma once

// Real time and the wall clock. The window uses the system clock; headless
// runs use a virtual clock advanced by each frame's time, so runs replay exactly.

#include <memory>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    virtual double RealSeconds() const = 0;   // monotonic, from an arbitrary origin
    virtual double WallSeconds() const = 0;   // UTC seconds since 1970
    virtual void Advance(double /*seconds*/) {}
};

class SystemClock final : public Clock {
public:
    double RealSeconds() const override;
    double WallSeconds() const override;
};

class VirtualClock final : public Clock {
public:
    explicit VirtualClock(double wallStart = 1767225600.0) : wall_(wallStart) {}  // 2026-01-01
    double RealSeconds() const override { return real_; }
    double WallSeconds() const override { return wall_; }
    void Advance(double s) override { real_ += s; wall_ += s; }

private:
    double real_ = 0.0;
    double wall_;
};

// Offset of local time from UTC for a wall-clock instant, in seconds.
double LocalOffsetSeconds(double utcSeconds);

}  // namespace platform
