#pragma once

// A registered service: a component reached through its class's static
// `instance` while it lives. One of two rules decides between copies:
//  - NewestWins: "the newest wins" — every copy that wakes replaces the
//    registered one (a screen's controller, the players, the tuning record);
//  - FirstWins: "the first wins and a later copy destroys itself" — a copy that
//    wakes while another is registered destroys its node through the engine and
//    never wakes (the toast, the ad scheduler).
// The registration is set just before Awake and cleared just after OnDestroy
// (or when the component is deleted), so a service's own hooks need no code for it.

#include "platform/Component.h"
#include "platform/Engine.h"

namespace platform {

enum class ServicePolicy { NewestWins, FirstWins };

template <class Derived, ServicePolicy Policy, class Base = Component>
class Service : public ComponentT<Derived, Base> {
public:
    Service() = default;
    // A copy is not registered until it wakes.
    Service(const Service& other) : ComponentT<Derived, Base>(other) {}
    ~Service() override { Discharge(); }

    // The registered copy, null when there is none.
    static inline Derived* instance = nullptr;

private:
    bool EnlistService() override {
        Derived* self = static_cast<Derived*>(this);
        if (Policy == ServicePolicy::FirstWins && instance != nullptr && instance != self) {
            this->GetEngine().Destroy(this->GetNode());
            return false;
        }
        instance = registered_ = self;
        return true;
    }
    void DischargeService() override { Discharge(); }
    void Discharge() {
        if (registered_ != nullptr && instance == registered_) instance = nullptr;
        registered_ = nullptr;
    }

    Derived* registered_ = nullptr;  // this copy, while it holds or held the registration
};

}  // namespace platform
