#pragma once

// The controller of the play screen: one game of either mode, its pieces,
// input, play clock, panels, piece queue and hold, and the settling of landed
// pieces (clears, loose falls, lift-up, top-out).

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/Brick.h"
#include "board/BrickHost.h"
#include "platform/InputStack.h"
#include "platform/Service.h"
#include "ui/BaseController.h"

class EndGamePanel;

namespace platform {
class Node;
class Text;
}  // namespace platform

class MainController : public platform::Service<MainController, platform::ServicePolicy::NewestWins, BaseController>,
                       public platform::InputHandler,
                       public BrickHost {
public:
    enum class GAMESTATE : std::int32_t { PLAYING = 0, PAUSED = 1, ENDGAME = 2 };

    static constexpr int LIFT_ROW = 12;
    // Full rows are counted for rows 0..TOP_OUT_ROW; a resting top at that row tops the board out.
    static constexpr int TOP_OUT_ROW = 20;
    static constexpr int SPAWN_ROW = 19;
    static constexpr float SPAWN_COL = 5.0f;
    static constexpr double SPAWN_DELAY = 0.2;
    static constexpr double CLEAR_PAUSE = 0.4;
    static constexpr double LIFT_DELAY = 0.2;
    static constexpr double TIME_UP_POLL = 0.1;

    // Layout.
    Brick* brickTemplate = nullptr;
    platform::Node* brickRegion = nullptr;
    // Game.
    std::vector<Brick*> bricks;
    Brick* currentBrick = nullptr;
    Brick* staticBrick = nullptr;
    // Layout.
    platform::Text* scoreText = nullptr;
    platform::Text* levelText = nullptr;
    platform::Text* timerTxt = nullptr;
    Brick* nextBrick = nullptr;
    Brick* next2Brick = nullptr;
    Brick* shadowBrick = nullptr;
    Brick* holdBrick = nullptr;
    platform::Node* progressBar = nullptr;
    platform::Node* pauseBotPanel = nullptr;
    platform::Node* playBotPanel = nullptr;
    platform::Node* endGameBotPanel = nullptr;
    platform::Node* touchHereTxt = nullptr;
    platform::Node* goalRegion = nullptr;
    platform::Node* timerRegion = nullptr;
    EndGamePanel* endGamePanel = nullptr;
    platform::Node* pauseBtn = nullptr;
    platform::Node* menuBtn = nullptr;
    // Game.
    GAMESTATE gameState = GAMESTATE::PLAYING;
    std::int32_t totalScore = 0;
    std::int32_t clearedLine = 0;
    std::int32_t currDiff = 0;
    std::int32_t currLevel = 0;
    std::int32_t currWorld = 0;
    std::int32_t goal = 0;
    std::int32_t levelGoal = 0;
    std::int32_t topRow = 0;
    std::int32_t numFalling = 0;
    std::int32_t continueCount = 0;
    float totalTime = 0.0f;
    float passTime = 0.0f;
    float remainTime = 0.0f;
    std::int32_t gameMode = 0;
    bool checking = false;
    bool warningTime = false;
    bool timeUp = false;
    bool holdable = false;
    platform::Node* continuePanel = nullptr;
    std::vector<int> rows1;
    // Optional layout: the caption over levelText ("等级" in classic, "关卡" in
    // challenge), and the banner that states a challenge level's goal as it starts.
    platform::Text* levelCaption = nullptr;
    platform::Node* goalBanner = nullptr;
    platform::Text* goalBannerTxt = nullptr;

    // How long the goal stays over the board; the clock runs meanwhile.
    static constexpr double GOAL_BANNER_TIME = 2.5;

    MainController();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    // The keyboard, as the screen at the bottom of the input stack: the piece
    // keys, hold, and the back key pausing and resuming.
    void OnKeys(platform::KeyEdges& keys) override;
    // The piece keys and hold: they act in every state, so they reach the board
    // beneath any dialog (the pause dialog among them).
    static const std::vector<platform::Key>& PieceKeys();

    // Touch controls.
    void OnLeftPressDown();
    void OnLeftPressUp();
    void OnRightPressDown();
    void OnRightPressUp();
    void OnDownPressDown();
    void OnDownPressUp();
    void OnRotatePress();
    void OnMoveFlashPress();
    void OnHoldClick();
    void OnPauseClick();
    void OnPauseClick1();
    void OnResumeClick();
    void OnMenuClick();
    void OnNextClick();
    void OnReplayClick();
    // Open the configured leaderboard and social page; the end panel shows
    // their buttons only when there is something to open.
    void OnLeaderboardClick();
    void OnFacebookClick();
    static std::string LeaderboardLink();
    static std::string SocialLink();
    void ContinueClick();
    void GiveUpClick();

    bool IsPlaying() const override { return gameState == GAMESTATE::PLAYING; }
    bool IsPaused() const { return gameState == GAMESTATE::PAUSED; }
    void UpdatePanels();
    static float CalculateSpeed(int diff);
    // Shows or hides the shape marks on every piece and preview, as the switch is stored.
    void ApplyPieceMarks();
    // The goal of a challenge level with this much time: every grey block, within the time.
    static std::string ChallengeGoal(float seconds);

    // Collision and the shadow, for the pieces.
    bool CanMove(const Brick& brick, platform::Vec2 delta) const override;
    bool FindPart(platform::Vec2 pos, const Brick* exceptBrick) const;
    bool CanRotate(const Brick& brick) const override;
    void UpdateShadow() override;

    // Piece queue, spawning and hold.
    void SpawnABrick(int type, bool allowHold);
    void RandomNextBrick();
    void SpawnNextBrick(float time);
    void SpawnStaticBrick(const std::vector<std::string>& rows);
    int RandomType();

    // Settling.
    void OnBrickStopped();
    bool CheckAndClear();
    std::vector<int> GetClearRows() const;
    void ClearRows(const std::vector<int>& rows);
    void ClearRows1(const std::vector<int>& rows);
    void RemoveBrick(Brick& brick) override;
    int CheckAndFallBricks();
    void OnBrickStoppedFall() override;
    void OnBrickResting(bool settling) override;
    void CheckLiftUp();
    void LiftUp(int rows);
    static int PointsFor(int rowsCleared);

    // Scoring and the end of the game.
    void AddScoreClassic(int newScore);
    void AddScoreChallenge(int newScore);
    void UpdateTime();
    void OnTimeUp();
    void ShowEndGame(bool isClassic, bool complete);
    // The yes action of the continue dialog: pay, add the time, play on.
    void AcceptContinue(int cost);
    // The classic continue panel or the challenge continue dialog is waiting for an answer.
    bool IsContinueOffered() const;

    // The driver's read-only view of the game.
    nlohmann::json Inspect() const;

private:
    // A board coordinate's whole part, toward zero (a plain conversion: std::trunc
    // first costs a dozen instructions more, in the searches run every frame).
    static int Whole(float v) { return static_cast<int>(v); }
    void RequireLayout() const;
    bool SetUpChallenge();
    void ShowGoalBanner();
    void PlacePreview(Brick& preview);
    // Steps 1 to 5 of both clearing routines: delete, redraw, then lower after the pause.
    void ClearAndLower(const std::vector<int>& rows, bool continueClear);
    void LowerCells(const std::vector<int>& rows);
    void FinishClear(const std::vector<int>& rows);
    int LastSpawnedTop() const;
    // topRow follows the settled cells down after clears, falls and lifts.
    void RecountTopRow();
    void RequestAd(const std::string& key);
    void OfferContinue(int cost);
    // The pause dialog stands for the pause panel: shown while paused; closing it resumes.
    void SyncPauseDialog(bool paused);
    void OnDialogsOpened();
    void OnPauseDialogClosed();

    // The classic continue panel while it is up: an offer over the screen, it
    // covers the touches beneath it and the back key does nothing.
    class ContinuePanelInput : public platform::InputHandler {
    public:
        void OnKeys(platform::KeyEdges& keys) override;
        platform::PointerVerdict OnPointerDown(const platform::Node* hit) override;
        platform::Node* panel = nullptr;  // set when the controller wakes
    };

    ContinuePanelInput continuePanelInput_;
    platform::InputRegistration input_;
    platform::InputRegistration continueInput_;
    // The continue dialog on screen, until it is destroyed.
    platform::ComponentHandle continueDialog_;
    // Top row of the last spawned piece when it left the board, for the top-out test.
    int removedCurrentTop_ = 0;
    // The falling piece's cells as UpdateShadow reads them (kept, so no frame allocates).
    struct ShadowCell {
        int col;
        float row;
    };
    std::vector<ShadowCell> shadowCells_;
    std::vector<float> columnLow_;  // the lowest of those in each column they span
    platform::ComponentHandle pauseDialog_;  // the pause dialog this controller listens to
};
