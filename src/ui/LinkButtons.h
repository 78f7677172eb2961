#pragma once

// Buttons that open a link in another application: the game's own store page
// (to rate it) and the developer's other games. Each plays the button sound first.

#include <string>

#include "progress/MyButton.h"

class ButtonRate : public platform::ComponentT<ButtonRate, MyButton> {
public:
    // The Android package of the game (the activity's, see docs/android.md).
    static constexpr const char* PACKAGE_IDENTIFIER = "com.brickfall.app";

    void OnButtonClick() override;
    static std::string StorePage();
};

// Opens the configured developer page (`developerLinkGooglePlay`).
class ButtonMoreGames : public platform::ComponentT<ButtonMoreGames, MyButton> {
public:
    void OnButtonClick() override;
};
