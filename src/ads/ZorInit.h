#pragma once

// Creates the ad scheduler once per run, before the first scene loads.

namespace platform { class Engine; }

class ZorInit {
public:
    static void AdManageInit(platform::Engine& engine);
};
