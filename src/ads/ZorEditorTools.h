#pragma once

// Maps a record's kind of ad unit to the action of its show or close key.

#include "ads/ZorType.h"

class ZorEditorTools {
public:
    // `type` 1: the show action; anything else: the close action. Kinds that
    // cannot be closed (interstitials, rewarded video, icon, full video) answer
    // their show action for both.
    // "GetTyep": the established name; kept on purpose, not a typo to fix.
    static ZorType::ShowAdType GetTyep(ZorType::InitAdType initType, int type);
};
