#pragma once

// Objects that outlive scene loads and keep one instance: the first copy
// registers and moves under the persistent root; a later one (the same object
// placed again in a scene entered a second time) destroys itself.

#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Service.h"

template <class Derived>
class PersistentObject : public platform::Service<Derived, platform::ServicePolicy::FirstWins> {
public:
    void Awake() override {
        platform::Engine& engine = this->GetEngine();
        platform::Node& node = this->GetNode();
        bool persistent = false;
        for (const platform::Node* n = &node; n != nullptr; n = n->Parent())
            if (n == &engine.PersistentRoot()) persistent = true;
        if (!persistent) engine.DontDestroyOnLoad(node);
    }
};

// The root of the persistent objects (sound, music, the tuning record, the
// toast, the fader, the persistent canvas).
class DonotDestroyOnLoad : public PersistentObject<DonotDestroyOnLoad> {};

// The first screen's game-wide object, kept the same way.
class GameMaster : public PersistentObject<GameMaster> {};
