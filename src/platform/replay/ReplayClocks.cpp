#include "platform/replay/ReplayClocks.h"

#include "platform/replay/Recorder.h"

namespace platform::replay {

RecordingClock::RecordingClock(std::unique_ptr<Clock> inner, Recorder& recorder)
    : inner_(std::move(inner)), recorder_(recorder), wall_(inner_->WallSeconds()) {}

void RecordingClock::Advance(double seconds) {
    inner_->Advance(seconds);
    wall_ = inner_->WallSeconds();
    recorder_.NoteClock(seconds, wall_);
}

void ReplayClock::Advance(double seconds) {
    real_ += seconds;
    if (nextWall_) {
        wall_ = *nextWall_;
        nextWall_.reset();
    } else {
        wall_ += seconds;
    }
}

}  // namespace platform::replay
