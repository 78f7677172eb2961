#pragma once

// Keeps the replay of a run that dies: on a fatal signal (or a failed check,
// which aborts) a last line naming the cause is appended to the replay file
// and a running replay is moved to the name it is kept under. Everything the
// signal handler touches is prepared here beforehand.

namespace platform::replay {

// `fd` stays open and owned by the caller; `keptPath` may be null (the file
// stays where it is). Termination signals (INT, TERM, HUP) are caught only
// when asked: a window leaves them to SDL, which turns them into a clean quit.
void KeepOnCrash(int fd, const char* runningPath, const char* keptPath, bool terminationSignals);
// Stops watching (the run ended cleanly); restores the previous handlers.
void StopKeeping();
// The frame now running, for the crash line.
void NoteFrame(long long frame);
// A failed check about to abort: its message becomes the crash line's reason.
void NoteFatal(const char* reason);

}  // namespace platform::replay
