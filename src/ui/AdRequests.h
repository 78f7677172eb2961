#pragma once

// What the parts every screen shares ask of the ad layer: an ad by key, no
// answer awaited (the scene buttons' way home asks "nat", the yes/no dialog's
// yes "pau"). The ad layer puts this beside its scheduler and hears
// `onRequest`; without it, nothing is asked.

#include <string>

#include "platform/Listeners.h"
#include "platform/Service.h"

namespace ui {

class AdRequests : public platform::Service<AdRequests, platform::ServicePolicy::FirstWins> {
public:
    platform::Listeners<const std::string&> onRequest;

    static void Request(const std::string& key) {
        if (instance != nullptr) instance->onRequest.Invoke(key);
    }
};

}  // namespace ui
