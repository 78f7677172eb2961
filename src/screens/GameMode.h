#pragma once

// The home screen's mode and difficulty picker. It shares its name with the
// stored mode values' class and lives in `screens` beside it; its two mode
// constants are those values.

#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Picture.h"
#include "progress/GameMode.h"

namespace platform {
class Group;
class Image;
class Node;
class Text;
}  // namespace platform

namespace screens {

class GameMode : public platform::ComponentT<GameMode> {
public:
    static constexpr int CLASSIC_MODE = ::GameMode::CLASSIC_MODE;
    static constexpr int CHALLENGE_MODE = ::GameMode::CHALLENGE_MODE;

    platform::Node* classicSelected = nullptr;    // shown while classic is chosen
    platform::Node* challengeSelected = nullptr;  // shown while challenge is chosen
    platform::Group* difficulty = nullptr;        // the difficulty picker, dimmed when it does not apply
    int selectedIndex = CLASSIC_MODE;
    int diff = 1;
    // One per difficulty, index diff - 1; each badge is drawn when it is first shown.
    std::vector<std::function<platform::Picture()>> difficulties;
    platform::Image* difficultyImage = nullptr;
    // Optional: the difficulty's name under its picture, one name per picture.
    platform::Text* difficultyName = nullptr;
    std::vector<std::string> difficultyNames;

    void Awake() override;
    void Start() override;

    void UpdateModes(int index);
    void OnSelectMode(int index);
    void OnNextClick();
    void OnPrevClick();
    void UpdateDifficultySprite();

    int NumDifficulties() const { return static_cast<int>(difficulties.size()); }
    bool IsChallenge() const { return selectedIndex == CHALLENGE_MODE; }

private:
    void StepDifficulty(int delta);
};

}  // namespace screens
