#pragma once

// One level of the level selection's grid: its number, its tile picture
// (locked, the level to play next, completed) and its best stars, all read
// from the progress store; a click on a playable level starts it.

#include <vector>

#include "platform/Component.h"
#include "platform/Picture.h"

namespace platform {
class Button;
class Image;
class Node;
class Text;
}  // namespace platform

class LevelButton : public platform::ComponentT<LevelButton> {
public:
    platform::Text* levelTxt = nullptr;
    platform::Image* image = nullptr;
    platform::Picture lockSprite;
    platform::Picture currentSprite;
    platform::Picture passSprite;
    int level = 0;
    int unlockLvl = 0;
    int currWorld = 0;
    std::vector<platform::Node*> stars;
    // Optional: the empty star marks, shown behind the earned ones on playable levels.
    platform::Node* starSlots = nullptr;

    void Awake() override;
    // Also run by the level selection on its template: buttons are filled as soon as they are copied.
    void RequireLayout() const;
    void Remap(const platform::CloneMap& map) override;

    void UpdateLevelState();
    void OnClick();

    bool IsLocked() const { return locked_; }
    // "lock", "current" or "pass": the picture shown; "none" before the first update.
    const char* FaceName() const;

private:
    bool locked_ = true;
    bool bound_ = false;
};
