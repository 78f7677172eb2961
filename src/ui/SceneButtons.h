#pragma once

// The buttons screens place to change scenes: go to a scene (optionally on a
// key too), play, replay (optionally after a question). Each plays the button
// sound first; the key-driven ones do nothing while a dialog is current.

#include "platform/Input.h"
#include "progress/MyButton.h"

// Loads `sceneIndex`; going home also asks for the "nat" ad.
class ButtonGotoScene : public platform::ComponentT<ButtonGotoScene, MyButton> {
public:
    void Update() override;
    void OnButtonClick() override;

    int sceneIndex = 0;
    bool useScreenFader = false;
    bool useKeyCode = false;
    platform::Key keyCode = platform::Key::Escape;
};

// Not a button: a key (or a call to LoadScene) changes the scene, silently.
class GotoScene : public platform::ComponentT<GotoScene> {
public:
    void Update() override;
    void LoadScene();

    int sceneIndex = 0;
    bool useScreenFader = false;
    bool useKeyCode = false;
    platform::Key keyCode = platform::Key::Escape;
};

class ButtonPlay : public platform::ComponentT<ButtonPlay, MyButton> {
public:
    void OnButtonClick() override;

    int gotoIndex = 0;
    bool useScreenFader = false;
};

// Reloads the current scene, after a yes to the replay question when asked to.
class ButtonReplay : public platform::ComponentT<ButtonReplay, MyButton> {
public:
    static constexpr const char* QUESTION = "Do you want to replay the game ?";

    void OnButtonClick() override;

    bool showConfirmDialog = false;
    bool useScreenFader = false;
};
