#pragma once

// The home screen's back-key hook. Leaving the application is the ad layer's
// back-key handling, so asking here for a confirmation does nothing.

#include "platform/Service.h"

class QuitGame : public platform::Service<QuitGame, platform::ServicePolicy::NewestWins> {
public:
    void ShowConfirmDialog() {}
};
