#pragma once

// The end-of-game panel: heading, difficulty badge, score, rows and time, the
// classic records or the challenge stars, and the buttons for what comes next.
// Filling it stores the records, the stars and the unlocks it announces.

#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Component.h"
#include "platform/Picture.h"

namespace platform {
class Animator;
class Image;
class Node;
class Text;
}  // namespace platform

class EndGamePanel : public platform::ComponentT<EndGamePanel> {
public:
    static constexpr double STAR_INTERVAL = 0.4;
    static constexpr double STAR_SOUND_DELAY = 0.6;
    static constexpr int MAX_STARS = 3;

    // Layout.
    platform::Image* diffImg = nullptr;
    platform::Text* scoreTxt = nullptr;
    platform::Text* lineTxt = nullptr;
    platform::Text* highScoreTxt = nullptr;
    platform::Text* highLineTxt = nullptr;
    platform::Text* timerTxt = nullptr;
    platform::Text* timeTypeTxt = nullptr;
    platform::Node* highScoreObj = nullptr;
    platform::Node* starObjs = nullptr;
    platform::Node* starTotalObj = nullptr;  // the star total's well, shown with the stars
    platform::Node* replayBtn = nullptr;
    platform::Node* nextBtn = nullptr;
    platform::Node* leaderboardBtn = nullptr;
    platform::Node* replaySmallBtn = nullptr;
    platform::Node* fbBtn = nullptr;
    platform::Image* status = nullptr;
    platform::Node* infor = nullptr;
    platform::Picture gameoverSprite;
    platform::Picture completeSprite;
    std::vector<platform::Animator*> stars;
    // The heading's words over `status`, and the number drawn over the last
    // difficulty badge for a difficulty past the badges (optional).
    platform::Text* statusTxt = nullptr;
    platform::Node* diffNumber = nullptr;
    // Challenge: the star total and how far the next world is (optional).
    platform::Text* starTotalTxt = nullptr;
    platform::Text* nextWorldTxt = nullptr;
    // Optional: the way back beside the large replay button (to the home screen in
    // classic, to the level selection in challenge), where no leaderboard is shown.
    platform::Node* backBtn = nullptr;

    void Awake() override;
    // The checks of the layout fields; the play controller runs them too, as it
    // reads the panel before the panel is first shown.
    void RequireLayout() const;
    void Remap(const platform::CloneMap& map) override;

    void UpdateInfo(int diffVal, int scoreVal, int lineVal, int time, bool isClassic, bool complete, int continueCount);
    void UpdateStars(int num);
    void PlaySound(int i);
    void UpdateUnlockWorld();

    // 3 stars without a continue, 2 with one, 1 with more.
    static int StarsFor(int continueCount);

    // The driver's view: texts, the elements shown, the heading and the stars.
    nlohmann::json Inspect() const;

private:
    void ShowDifficulty(int diffVal);
    void ShowStarTotal();
    void StarStep(std::size_t i, int num);

    int earned_ = 0;
};
