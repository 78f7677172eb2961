#pragma once

// The game's colours by role, so every screen built in code shares one look.
// A gradient is the top and bottom colour of a rounded face or a backdrop.

#include "platform/Math.h"

namespace ui {

struct Gradient {
    platform::Color top;
    platform::Color bottom;
};

namespace palette {

using platform::Color;

// Backdrops: the menus, and a shade darker behind the board.
inline constexpr Gradient kBackdrop{Color::Rgb(58, 72, 140), Color::Rgb(24, 28, 60)};
inline constexpr Gradient kPlayBackdrop{Color::Rgb(58, 72, 140), Color::Rgb(22, 26, 58)};

// Text.
inline constexpr Color kTitleGold = Color::Rgb(255, 226, 120);  // screen titles
inline constexpr Color kGold = Color::Rgb(255, 214, 102);       // panel titles and numbers
inline constexpr Color kPale = Color::Rgb(200, 210, 255);       // captions

// Panels and cards.
inline constexpr Gradient kPanel{Color::Rgb(70, 84, 168), Color::Rgb(44, 50, 116)};
inline constexpr Gradient kBoardFrame{Color::Rgb(92, 108, 196), Color::Rgb(54, 62, 138)};
inline constexpr Gradient kCard{Color::Rgb(74, 88, 170), Color::Rgb(40, 46, 104)};
inline constexpr Gradient kStrip{Color::Rgb(64, 74, 150), Color::Rgb(40, 46, 104)};
inline constexpr Gradient kWell{Color::Rgb(24, 28, 64), Color::Rgb(34, 40, 84)};
inline constexpr Gradient kProgress{Color::Rgb(120, 230, 140), Color::Rgb(60, 170, 90)};
// The toast: an opaque dark strip with a light rim, readable over any screen.
inline constexpr Gradient kToast{Color::Rgb(44, 46, 66), Color::Rgb(22, 24, 36)};
inline constexpr Color kToastText = Color::Rgb(255, 255, 255);
inline constexpr Color kToastRim = Color::Rgb(255, 214, 102);
inline constexpr Color kBoard = Color::Rgb(16, 20, 44);
inline constexpr Color kDimmer{0.02f, 0.03f, 0.08f, 0.62f};  // behind a dialog card
inline constexpr Color kCurtain = Color::Rgb(8, 10, 24);        // the scene-change fade

// Buttons.
inline constexpr Gradient kClassicButton{Color::Rgb(110, 200, 120), Color::Rgb(50, 150, 70)};
inline constexpr Gradient kChallengeButton{Color::Rgb(255, 170, 90), Color::Rgb(220, 110, 40)};
inline constexpr Gradient kGoButton{Color::Rgb(120, 220, 130), Color::Rgb(60, 170, 80)};  // resume, continue, replay
inline constexpr Gradient kStopButton{Color::Rgb(250, 130, 120), Color::Rgb(210, 70, 70)};
inline constexpr Gradient kPauseButton{Color::Rgb(255, 176, 80), Color::Rgb(228, 118, 40)};
inline constexpr Gradient kNextButton{Color::Rgb(255, 190, 90), Color::Rgb(230, 130, 40)};
inline constexpr Gradient kMenuButton{Color::Rgb(120, 200, 255), Color::Rgb(60, 130, 220)};
inline constexpr Gradient kMoveControl{Color::Rgb(96, 150, 255), Color::Rgb(52, 92, 210)};
inline constexpr Gradient kActionControl{Color::Rgb(255, 150, 120), Color::Rgb(220, 80, 70)};

}  // namespace palette
}  // namespace ui
