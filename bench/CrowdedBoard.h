#pragma once

// One frame of play on a crowded board: 45 settled bars (180 cells) in columns
// 1..9, rows 0..19, and an active bar lying above them that descends one row
// every frame, so each frame runs a descent with its collision search, the
// shadow refresh over the columns below, side steps and the full-row count.
// Shared by the benchmark and the frame counter measured under callgrind.

#include <filesystem>
#include <memory>

#include "ads/ZorInit.h"
#include "board/Brick.h"
#include "platform/Engine.h"
#include "play/MainController.h"
#include "play/PlayScene.h"
#include "progress/GameMode.h"
#include "progress/Music.h"
#include "progress/Sound.h"
#include "progress/Utils.h"
#include "support/TestEngine.h"

namespace benchsupport {

class CrowdedBoard {
public:
    CrowdedBoard() {
        engine_ = testsupport::MakeTestEngine(dir_.Path() / "prefs");
        ZorInit::AdManageInit(*engine_);
        engine_->protectedPrefs().SetEncryption(true);
        Quenby::Utils::SetGameMode(GameMode::CLASSIC_MODE);
        engine_->RegisterScene(2, BuildPlayScene);
        engine_->LoadScene(2);
        engine_->Step(1.0 / 60);
        mc_ = MainController::instance;
        for (int col = 1; col < MainController::NUM_COL; ++col) {
            for (int bottom = 0; bottom < 20; bottom += 4) {
                platform::Node& node = engine_->Instantiate(mc_->brickTemplate->GetNode(), mc_->brickRegion);
                Brick& b = *node.GetComponent<Brick>();
                b.brickPos = {static_cast<float>(col), static_cast<float>(bottom + 1)};
                b.SpawnBrick(5, false);
                b.movable = false;
                b.UpdateAnchoredPos();
                mc_->bricks.push_back(&b);
            }
        }
        mc_->RemoveBrick(*mc_->currentBrick);
        mc_->SpawnABrick(5, true);
        active_ = mc_->currentBrick;
        active_->Rotate();  // lying: columns 0..3 of one row
        engine_->Step(1.0 / 60);
        // The sounds are made on worker threads from the second frame: finished
        // here, none runs beside the measured frames (nor is counted with them).
        if (Music::instance != nullptr) Music::instance->AwaitClips();
        if (Sound::instance != nullptr) Sound::instance->AwaitClips();
    }

    // Puts the active bar back up so it descends again this frame, pushing against both sides.
    void Rearm() {
        active_->brickPos = {1, 21};
        active_->lastMoveDownTime = 0;
        active_->leftPress = active_->rightPress = true;
        active_->UpdateAnchoredPos();
    }

    // The measured frame: re-arm, step, count the full rows as the game does after a landing.
    auto PlayFrame() {
        Rearm();
        engine_->Step(1.0 / 60);
        return mc_->GetClearRows();
    }

    platform::Engine& engine() { return *engine_; }
    MainController& mc() { return *mc_; }

private:
    testsupport::TempDir dir_;
    std::unique_ptr<platform::Engine> engine_;
    MainController* mc_ = nullptr;
    Brick* active_ = nullptr;
};

}  // namespace benchsupport
