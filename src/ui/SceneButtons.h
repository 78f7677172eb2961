#pragma once

// The buttons screens place to change scenes: go to a scene (optionally on a
// key too), play, replay (optionally after a question). Each plays the button
// sound first. The key-driven ones take their key from the input stack as part
// of the screen, so a dialog on top keeps it from them.

#include "platform/Input.h"
#include "platform/InputStack.h"
#include "progress/MyButton.h"

// Loads `sceneIndex`; going home also asks for the "nat" ad.
class ButtonGotoScene : public platform::ComponentT<ButtonGotoScene, MyButton>, public platform::InputHandler {
public:
    void Awake() override;
    void OnKeys(platform::KeyEdges& keys) override;
    void OnButtonClick() override;

    int sceneIndex = 0;
    bool useScreenFader = false;
    bool useKeyCode = false;
    platform::Key keyCode = platform::Key::Escape;

private:
    platform::InputRegistration input_;
};

// Not a button: a key (or a call to LoadScene) changes the scene, silently.
class GotoScene : public platform::ComponentT<GotoScene>, public platform::InputHandler {
public:
    void Awake() override;
    void OnKeys(platform::KeyEdges& keys) override;
    void LoadScene();

    int sceneIndex = 0;
    bool useScreenFader = false;
    bool useKeyCode = false;
    platform::Key keyCode = platform::Key::Escape;

private:
    platform::InputRegistration input_;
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
