#include "platform/replay/Recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/Engine.h"
#include "platform/replay/CrashKeeper.h"

namespace platform::replay {

std::unique_ptr<Recorder> Recorder::Create(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write the replay " + file.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    return std::unique_ptr<Recorder>(new Recorder(file, fd));
}

Recorder::~Recorder() {
    if (engine_ != nullptr && Engine::instance == engine_) {
        engine_->input().SetObserver(nullptr);
        engine_->SetFatalNote(nullptr);
    }
    StopKeeping();
    if (fd_ >= 0) ::close(fd_);
}

void Recorder::Start(Engine& engine, Header header) {
    engine_ = &engine;
    header.wall = engine.clock().WallSeconds();
    header.prefs.clear();
    for (const auto& [key, stored] : engine.prefs().All()) {
        (void)stored;
        if (const auto value = engine.protectedPrefs().RevealTyped(key))
            header.prefs.push_back({key, value->first, value->second});
    }
    header.screen = engine.ScreenSize();
    lastScreen_ = header.screen;
    header.insets = engine.ScreenInsets();
    lastInsets_ = header.insets;
    lastDt_ = header.dt;
    lastWall_ = header.wall;
    Write(HeaderLine(header));
    Flush();
    engine.input().SetObserver(this);
}

void Recorder::KeepOnCrash(const std::filesystem::path& keptAs, bool terminationSignals) {
    replay::KeepOnCrash(fd_, file_.c_str(), keptAs.empty() ? nullptr : keptAs.c_str(), terminationSignals);
    if (engine_ != nullptr) engine_->SetFatalNote([](const std::string& reason) { NoteFatal(reason.c_str()); });
}

void Recorder::NoteClock(double dt, double wall) {
    frameDt_ = dt;
    frameWall_ = wall;
    clockNoted_ = true;
}

void Recorder::OnFrameInput(const std::vector<KeyEvent>& keys, const std::vector<PointerEvent>& pointer) {
    if (engine_ == nullptr || finished_) return;
    const long long frame = engine_->time().frameCount;
    NoteFrame(frame);
    if (clockNoted_) {
        // Headless frames of the usual length write nothing; a window's write a line each.
        FrameClock c;
        if (frameDt_ != lastDt_) c.dt = frameDt_;
        if (frameWall_ != lastWall_ + frameDt_) c.wall = frameWall_;
        if (c.dt || c.wall) Add({frame, c});
        lastDt_ = frameDt_;
        lastWall_ = frameWall_;
        clockNoted_ = false;
    }
    // Read as the frame begins, before anything in it lays out or routes a touch.
    if (const Vec2 screen = engine_->ScreenSize(); !(screen == lastScreen_)) {
        Add({frame, ScreenChange{screen}});
        lastScreen_ = screen;
    }
    if (const Insets insets = engine_->ScreenInsets(); !(insets == lastInsets_)) {
        Add({frame, InsetsChange{insets}});
        lastInsets_ = insets;
    }
    for (const KeyEvent& k : keys) Add({frame, KeyInput{k.key, k.down}});
    for (const PointerEvent& p : pointer) Add({frame, PointerInput{p.position, p.down, p.id}});
    Flush();
}

void Recorder::NotePause(bool paused) {
    if (engine_ == nullptr) return;
    Add({engine_->time().frameCount + 1, Pause{paused}});
    Flush();
}

void Recorder::NotePref(const StoredPref& pref) {
    if (engine_ == nullptr) return;
    Add({engine_->time().frameCount + 1, SetPref{pref}});
    Flush();
}

void Recorder::NoteLoad(int scene) {
    if (engine_ == nullptr) return;
    Add({engine_->time().frameCount + 1, LoadScene{scene}});
    Flush();
}

void Recorder::NoteMessage(const std::string& object, const std::string& method, const std::string& text) {
    if (engine_ == nullptr) return;
    Add({engine_->time().frameCount + 1, Message{object, method, text}});
    Flush();
}

void Recorder::Finish(const std::string& digest) {
    if (finished_ || engine_ == nullptr) return;
    Write(EndLine(engine_->time().frameCount, digest));
    Flush();
    ::fsync(fd_);
    finished_ = true;
    StopKeeping();
}

void Recorder::Discard() {
    StopKeeping();
    finished_ = true;
    std::error_code ec;
    std::filesystem::remove(file_, ec);
}

void Recorder::Add(const Event& event) {
    if (!finished_) Write(EventLine(event));
}

void Recorder::Write(const std::string& line) {
    pending_ += line;
    pending_ += '\n';
}

void Recorder::Flush() {
    const char* p = pending_.data();
    std::size_t left = pending_.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // a full disk loses the rest of the replay, never the game
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    pending_.clear();
}

}  // namespace platform::replay
