#pragma once

// The runtime record of one ad key: which action it triggers on which slot,
// and the request rules the scheduler applies to it. Built from an ad record
// as a show or a close template; the scheduler works on copies.

#include <string>

#include "ads/ZorAdRules.h"
#include "ads/ZorType.h"

class ZorShowAD : public ZorAdRules {
public:
    ZorType::ShowAdType showAdType = ZorType::ShowAdType::showBanner;
    std::string key;
    bool isClose = false;

    bool operator==(const ZorShowAD&) const = default;
};

namespace ZorType {

// Declared for the editor; not used at run time.
struct CallType {
    std::string key;
    ZorShowAD call;
};
struct ShowAdParam {
    std::string key;
    ZorShowAD showAdParam;
};

}  // namespace ZorType
