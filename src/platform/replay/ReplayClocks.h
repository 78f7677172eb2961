#pragma once

// The clocks of recorded and replayed runs. While recording, the wall clock
// reads the same all through a frame (taken when the frame begins), so the
// replay can give the game exactly what it read; the replay's clock moves by
// the recorded frame lengths and wall readings.

#include <memory>
#include <optional>

#include "platform/Clock.h"

namespace platform::replay {

class Recorder;

class RecordingClock final : public Clock {
public:
    RecordingClock(std::unique_ptr<Clock> inner, Recorder& recorder);
    // Real time stays live: the window paces its frames by it.
    double RealSeconds() const override { return inner_->RealSeconds(); }
    double WallSeconds() const override { return wall_; }
    void Advance(double seconds) override;

private:
    std::unique_ptr<Clock> inner_;
    Recorder& recorder_;
    double wall_;
};

class ReplayClock final : public Clock {
public:
    explicit ReplayClock(double wallStart) : wall_(wallStart) {}
    double RealSeconds() const override { return real_; }
    double WallSeconds() const override { return wall_; }
    // The next Advance sets the wall clock to this instead of moving it on.
    void SetNextWall(double wall) { nextWall_ = wall; }
    void Advance(double seconds) override;

private:
    double real_ = 0.0;
    double wall_;
    std::optional<double> nextWall_;
};

}  // namespace platform::replay
