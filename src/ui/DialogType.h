#pragma once

// Dialog identifiers (the index of a template in the manager's table) and the
// options that say what happens to a dialog already on screen.

#include <cstddef>
#include <string>

enum class DialogType {
    PromoteQuit = 0,
    PromotePopup = 1,
    QuitGame = 2,
    Pause = 3,
    Settings = 4,
    YesNo = 5,
    Ok = 6,
    Shop = 7,
    Continue = 8,
    InviteFriends = 9,
};

inline constexpr std::size_t kDialogTypeCount = 10;

enum class DialogShow {
    DONT_SHOW_IF_OTHERS_SHOWING = 0,
    REPLACE_CURRENT = 1,
    STACK = 2,
    SHOW_PREVIOUS = 3,
    OVER_CURRENT = 4,
};

// The member's name ("YesNo"), for logs and the driver.
std::string DialogTypeName(DialogType type);
