#include "play/MainController.h"

#include <algorithm>
#include <string>

#include "ads/AutoInsertAd.h"
#include "ads/ZorGlobal.h"
#include "ads/ZorType.h"
#include "platform/Check.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "platform/Timer.h"
#include "play/EndGamePanel.h"
#include "play/TimeFormat.h"
#include "progress/ConfigController.h"
#include "progress/Const.h"
#include "progress/GameMode.h"
#include "progress/LevelController.h"
#include "progress/PlaySfx.h"
#include "progress/Settings.h"
#include "progress/Utils.h"
#include "ui/CUtils.h"
#include "ui/Dialog.h"
#include "ui/DialogController.h"
#include "ui/Toast.h"

namespace {

int IntMember(const nlohmann::json& level, const char* name) {
    const auto it = level.find(name);
    if (it == level.end() || !it->is_number_integer()) return 0;
    return it->get<int>();
}

}  // namespace

MainController::MainController() {
    sceneName = "Play";
    music = Music::Type::MainMusic;
    for (int r = 0; r < 10; ++r) rows1.push_back(r);
}

void MainController::Awake() {
    RequireLayout();
    // Every piece is one of these or a copy of the template, which keeps its host.
    for (Brick* brick : {brickTemplate, nextBrick, next2Brick, shadowBrick, holdBrick}) brick->SetHost(*this, *this);
    BaseController::Awake();
    platform::Engine& engine = GetEngine();
    engine.AddInspector(*this, "game", [this] { return Inspect(); });
    engine.inputStack().Push(*this, *this, platform::InputLayer::Screen);
    continuePanelInput_.panel = continuePanel;
    engine.inputStack().Push(*this, continuePanelInput_, platform::InputLayer::Offer);
    // An interstitial shown during play pauses this game (and none once it is gone).
    if (AutoInsertAd* autoInsert = AutoInsertAd::instance) {
        autoInsert->SetGame(*this, [this] { return IsPlaying(); }, [this] { OnPauseClick1(); });
    }
}

// The play scene's builder wires all of these; the game cannot run without any of them.
void MainController::RequireLayout() const {
    REQUIRE_FIELD(brickTemplate, "MainController needs brickTemplate");
    REQUIRE_FIELD(brickRegion, "MainController needs brickRegion");
    REQUIRE_FIELD(scoreText, "MainController needs scoreText");
    REQUIRE_FIELD(levelText, "MainController needs levelText");
    REQUIRE_FIELD(timerTxt, "MainController needs timerTxt");
    REQUIRE_FIELD(nextBrick, "MainController needs nextBrick");
    REQUIRE_FIELD(next2Brick, "MainController needs next2Brick");
    REQUIRE_FIELD(shadowBrick, "MainController needs shadowBrick");
    REQUIRE_FIELD(holdBrick, "MainController needs holdBrick");
    REQUIRE_FIELD(progressBar, "MainController needs progressBar");
    REQUIRE_FIELD(pauseBotPanel, "MainController needs pauseBotPanel");
    REQUIRE_FIELD(playBotPanel, "MainController needs playBotPanel");
    REQUIRE_FIELD(endGameBotPanel, "MainController needs endGameBotPanel");
    REQUIRE_FIELD(touchHereTxt, "MainController needs touchHereTxt");
    REQUIRE_FIELD(goalRegion, "MainController needs goalRegion");
    REQUIRE_FIELD(timerRegion, "MainController needs timerRegion");
    REQUIRE_FIELD(endGamePanel, "MainController needs endGamePanel");
    REQUIRE_FIELD(continuePanel, "MainController needs continuePanel");
    REQUIRE_FIELD(pauseBtn, "MainController needs pauseBtn");
    REQUIRE_FIELD(menuBtn, "MainController needs menuBtn");
    for (const Brick* brick : {brickTemplate, nextBrick, next2Brick, shadowBrick, holdBrick}) brick->RequireLayout();
    endGamePanel->RequireLayout();
}

void MainController::RequestAd(const std::string& key) { ZorGlobal::StartAds().CallAds(key, nullptr, nullptr); }

void MainController::Start() {
    BaseController::Start();
    if (DialogController* dialogs = DialogController::instance)
        dialogs->onDialogsOpened.Add(*this, &MainController::OnDialogsOpened);
    gameMode = Quenby::Utils::GetGameMode();
    if (gameMode != GameMode::CHALLENGE_MODE) gameMode = GameMode::CLASSIC_MODE;
    const bool classic = gameMode == GameMode::CLASSIC_MODE;
    goalRegion->SetActive(classic);
    timerRegion->SetActive(!classic);

    if (levelCaption != nullptr) levelCaption->text = classic ? "等级" : "关卡";
    if (classic) {
        currDiff = Quenby::Utils::GetDifficulty();
        levelGoal = 2 * currDiff + 8;
        levelText->text = std::to_string(currDiff);
    } else if (!SetUpChallenge()) {
        return;
    } else {
        ShowGoalBanner();
    }

    passTime = 0;
    totalScore = 0;
    clearedLine = 0;
    goal = 0;
    SpawnABrick(RandomType(), true);
    next2Brick->brickType = RandomType();
    RandomNextBrick();
    gameState = GAMESTATE::PLAYING;
}

bool MainController::SetUpChallenge() {
    currWorld = LevelController::GetCurrentWorld();
    currLevel = LevelController::GetCurrentLevel(currWorld);
    const auto level = Quenby::Utils::LoadLevelJson(currWorld, currLevel);
    if (level && level->is_object()) {
        std::string bricksText;
        const auto it = level->find("bricks");
        if (it != level->end() && it->is_string()) bricksText = it->get<std::string>();
        totalTime = remainTime = static_cast<float>(IntMember(*level, "time"));
        currDiff = IntMember(*level, "difficulty");
        SpawnStaticBrick(Quenby::Utils::SplitRows(bricksText));
    }
    if (staticBrick == nullptr) {
        // Nothing playable, not even the first level: back to the level choice.
        GetEngine().log().Write("MainController: no playable level for world " + std::to_string(currWorld) + " level " +
                                std::to_string(currLevel) + "; returning to level selection");
        gameState = GAMESTATE::ENDGAME;
        if (Toast::instance != nullptr) Toast::instance->ShowMessage("关卡文件损坏，无法开始", 2.0f);
        CUtils::LoadScene(SceneId::SelectLevel, false);
        return false;
    }
    levelText->text = std::to_string(currWorld) + "-" + std::to_string(currLevel);
    return true;
}

std::string MainController::ChallengeGoal(float seconds) {
    return "在 " + play::MinutesSeconds(std::max(0.0f, seconds)) + " 内消除所有灰色方块";
}

// The goal over the board for a moment as the level starts. It takes no
// touches and holds nothing back: the pieces fall and the clock runs under it.
void MainController::ShowGoalBanner() {
    if (goalBanner == nullptr) return;
    if (goalBannerTxt != nullptr) goalBannerTxt->text = ChallengeGoal(totalTime);
    goalBanner->SetActive(true);
    Timer::Schedule(*this, GOAL_BANNER_TIME, [this] { goalBanner->SetActive(false); });
}

const std::vector<platform::Key>& MainController::PieceKeys() {
    using platform::Key;
    static const std::vector<Key> keys = {Key::Left, Key::A, Key::Right, Key::D, Key::Down, Key::S,
                                          Key::Up,   Key::W, Key::Space, Key::F};
    return keys;
}

void MainController::OnKeys(platform::KeyEdges& keys) {
    if (currentBrick == nullptr) return;
    using platform::Key;
    if (keys.TakeDown(Key::Left, Key::A)) currentBrick->StartMoveLeft();
    if (keys.TakeDown(Key::Right, Key::D)) currentBrick->StartMoveRight();
    if (keys.TakeDown(Key::Down, Key::S)) currentBrick->StartMoveFast();
    if (keys.TakeDown(Key::Up, Key::W)) currentBrick->Rotate();
    if (keys.TakeUp(Key::Left, Key::A)) currentBrick->StopMoveLeft();
    if (keys.TakeUp(Key::Right, Key::D)) currentBrick->StopMoveRight();
    if (keys.TakeUp(Key::Down, Key::S)) currentBrick->StopMoveFast();
    if (keys.TakeDown(Key::Space)) currentBrick->MoveFlash();
    if (keys.TakeDown(Key::F)) OnHoldClick();
    // A dialog or the continue offer above takes the back key before it gets here.
    if (keys.TakeDown(Key::Escape)) {
        if (gameState == GAMESTATE::PAUSED)
            OnResumeClick();
        else if (gameState == GAMESTATE::PLAYING)
            OnPauseClick();
    }
}

void MainController::ContinuePanelInput::OnKeys(platform::KeyEdges& keys) {
    // No pause under the offer: it is answered by its buttons only.
    if (panel != nullptr && panel->ActiveSelf()) keys.TakeDown(platform::Key::Escape);
}

platform::PointerVerdict MainController::ContinuePanelInput::OnPointerDown(const platform::Node* hit) {
    if (panel == nullptr || !panel->ActiveSelf()) return platform::PointerVerdict::Pass;
    return platform::CoverBeneath(*panel, hit);
}

void MainController::FixedUpdate() {
    if (gameState != GAMESTATE::PLAYING) return;
    passTime += GetEngine().time().deltaTime;
    if (gameMode == GameMode::CHALLENGE_MODE) UpdateTime();
}

void MainController::OnLeftPressDown() {
    if (currentBrick != nullptr) currentBrick->StartMoveLeft();
}
void MainController::OnLeftPressUp() {
    if (currentBrick != nullptr) currentBrick->StopMoveLeft();
}
void MainController::OnRightPressDown() {
    if (currentBrick != nullptr) currentBrick->StartMoveRight();
}
void MainController::OnRightPressUp() {
    if (currentBrick != nullptr) currentBrick->StopMoveRight();
}
void MainController::OnDownPressDown() {
    if (currentBrick != nullptr) currentBrick->StartMoveFast();
}
void MainController::OnDownPressUp() {
    if (currentBrick != nullptr) currentBrick->StopMoveFast();
}
void MainController::OnRotatePress() {
    if (currentBrick != nullptr) currentBrick->Rotate();
}
void MainController::OnMoveFlashPress() {
    if (currentBrick != nullptr) currentBrick->MoveFlash();
}

void MainController::OnPauseClick() {
    if (IsContinueOffered()) return;
    RequestAd("nat");
    OnPauseClick1();
}

void MainController::OnPauseClick1() {
    // A pause under the offer would let the continue spawn into a paused game.
    if (IsContinueOffered()) return;
    gameState = GAMESTATE::PAUSED;
    PlayButtonSound();
    UpdatePanels();
}

void MainController::OnResumeClick() {
    RequestAd("pau");
    gameState = GAMESTATE::PLAYING;
    PlayButtonSound();
    UpdatePanels();
    ApplyPieceMarks();
}

void MainController::ApplyPieceMarks() {
    const bool on = Settings::PieceMarksEnabled();
    for (Brick* b : bricks)
        if (b != nullptr) b->ShowMarks(on);
    for (Brick* b : {nextBrick, next2Brick, holdBrick})
        if (b != nullptr) b->ShowMarks(on);
}

void MainController::OnMenuClick() {
    RequestAd("cpat");
    RequestAd("nat");
    PlayButtonSound();
    CUtils::LoadScene(gameMode == GameMode::CLASSIC_MODE ? SceneId::Home : SceneId::SelectLevel, false);
}

void MainController::OnReplayClick() {
    RequestAd("cpat");
    RequestAd("pau");
    PlayButtonSound();
    CUtils::LoadScene(SceneId::Play, false);
}

void MainController::OnNextClick() {
    RequestAd("cpat");
    PlayButtonSound();
    SceneId target = SceneId::SelectLevel;
    if (currLevel < Quenby::Utils::GetNumLevels(currWorld)) {
        LevelController::SetCurrentLevel(currWorld, currLevel + 1);
        target = SceneId::Play;
    } else if (currWorld < Const::NUM_WORLD && LevelController::GetUnlockWorld() >= currWorld + 1) {
        LevelController::SetCurrentWorld(currWorld + 1);
        LevelController::SetCurrentLevel(currWorld + 1, 1);
        target = SceneId::Play;
    }
    CUtils::LoadScene(target, false);
    RequestAd("pau");
}

void MainController::OnLeaderboardClick() {
    PlayButtonSound();
    const std::string link = LeaderboardLink();
    if (!link.empty()) GetEngine().device().OpenURL(link);
}

void MainController::OnFacebookClick() {
    PlayButtonSound();
    const std::string link = SocialLink();
    if (!link.empty()) GetEngine().device().OpenURL(link);
}

std::string MainController::LeaderboardLink() { return ConfigController::Config().leaderboardLink; }

std::string MainController::SocialLink() {
    return ConfigController::Config().SocialLink(ZorType::ChannelName(ZorGlobal::GetChannel()));
}

void MainController::UpdatePanels() {
    const bool playing = gameState == GAMESTATE::PLAYING;
    const bool paused = gameState == GAMESTATE::PAUSED;
    const bool ended = gameState == GAMESTATE::ENDGAME;
    pauseBtn->SetActive(playing);
    menuBtn->SetActive(paused || ended);
    endGamePanel->GetNode().SetActive(ended);
    playBotPanel->SetActive(playing);
    pauseBotPanel->SetActive(paused);
    endGameBotPanel->SetActive(ended);
    SyncPauseDialog(paused);
}

void MainController::SyncPauseDialog(bool paused) {
    DialogController* dialogs = DialogController::instance;
    if (dialogs == nullptr) return;
    if (!paused) {
        dialogs->CloseDialog(DialogType::Pause);
        return;
    }
    if (!dialogs->IsDialogShowing(DialogType::Pause))
        dialogs->ShowDialog(DialogType::Pause, DialogShow::REPLACE_CURRENT);
}

// Whoever opens the pause dialog (this controller, or a pause button placed on the
// screen) pauses the game, and closing it resumes.
void MainController::OnDialogsOpened() {
    const DialogController* dialogs = DialogController::instance;
    Dialog* top = dialogs != nullptr ? dialogs->current : nullptr;
    if (top == nullptr || top->dialogType != DialogType::Pause || pauseDialog_.Get() == top) return;
    pauseDialog_ = top->Handle();
    top->onDialogClosed.Add(*this, [](MainController& mc, Dialog& closed) {
        // Replaced by another dialog (the continue offer): that one decides, the game stays paused.
        const DialogController* manager = DialogController::instance;
        if (manager != nullptr && manager->current != nullptr && manager->current != &closed) return;
        mc.OnPauseDialogClosed();
    });
    if (gameState == GAMESTATE::PLAYING) {
        gameState = GAMESTATE::PAUSED;
        UpdatePanels();
    }
}

// Continue on the pause dialog, or the back key on it: play on.
void MainController::OnPauseDialogClosed() {
    if (gameState != GAMESTATE::PAUSED) return;
    RequestAd("pau");
    gameState = GAMESTATE::PLAYING;
    UpdatePanels();
    // The dialog has stored its switches by now.
    ApplyPieceMarks();
}

float MainController::CalculateSpeed(int diff) {
    float s = 0.0f;
    // Once at the floor more steps change nothing; a level file's difficulty
    // can be any integer and must not loop for seconds at every spawn.
    for (int i = 0; i < diff && 1.0f - s > 0.02f; ++i) {
        const float step = static_cast<float>(i) * -0.005f;
        s = s + std::max(0.01f, step + 0.1f);
    }
    return std::max(0.02f, 1.0f - s);
}
