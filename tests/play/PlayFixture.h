#pragma once

// A headless play screen for tests: sets mode and level in the protected
// store, loads scene 2 and gives helpers that put real pieces on the board.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/ZorInit.h"
#include "ads/ZorMoxaAdManager.h"
#include "board/Brick.h"
#include "board/BrickPart.h"
#include "platform/Engine.h"
#include "platform/Text.h"
#include "play/EndGamePanel.h"
#include "play/MainController.h"
#include "play/PlayScene.h"
#include "progress/GameMode.h"
#include "progress/LevelController.h"
#include "progress/Sound.h"
#include "progress/Utils.h"
#include "support/EngineFixture.h"
#include "ui/CUtils.h"

namespace playtest {

using Cell = std::pair<int, int>;
using platform::Vec2;

inline std::vector<Cell> CellsOf(const Brick& b) {
    std::vector<Cell> out;
    for (const BrickPart* p : b.parts) {
        const Vec2 v = b.BoardPos(*p);
        out.emplace_back(static_cast<int>(v.x), static_cast<int>(v.y));
    }
    return out;
}

inline std::vector<Cell> Sorted(std::vector<Cell> cells) {
    std::sort(cells.begin(), cells.end());
    return cells;
}

class PlayTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ZorInit::AdManageInit(*engine);
        auto sound = std::make_unique<platform::Node>("sound");
        sound->AddComponent<Sound>();
        engine->PersistentRoot().AddChild(std::move(sound));
    }

    // Loads the play screen for a mode; the first frame sets the game up.
    void StartGame(int mode, int difficulty = 1, int world = 1, int level = 1) {
        platform::ProtectedPrefs& prefs = engine->protectedPrefs();
        prefs.SetEncryption(true);
        Quenby::Utils::SetGameMode(mode);
        Quenby::Utils::SetDifficulty(difficulty);
        LevelController::SetCurrentWorld(world);
        LevelController::SetCurrentLevel(world, level);
        engine->RegisterScene(static_cast<int>(SceneId::Play), BuildPlayScene);
        engine->LoadScene(static_cast<int>(SceneId::Play));
        Frames(1);
        if (Sound::instance != nullptr) Sound::instance->AwaitClips();
        mc = MainController::instance;
        ASSERT_NE(mc, nullptr);
        ZorMoxaAdManager::instance->TakeRequests();
    }

    // Replaces the active piece by a new one of `type` at `origin` (before its first frame).
    Brick& Active(int type, Vec2 origin) {
        if (mc->currentBrick != nullptr) mc->RemoveBrick(*mc->currentBrick);
        mc->SpawnABrick(type, true);
        Brick& b = *mc->currentBrick;
        b.brickPos = origin;
        b.UpdateBrickPos();
        return b;
    }

    // A piece at rest on the board made of the given cells (a grey block).
    Brick& Block(const std::vector<Cell>& cells) {
        platform::Node& node = engine->Instantiate(mc->brickTemplate->GetNode(), mc->brickRegion);
        Brick& b = *node.GetComponent<Brick>();
        std::vector<Vec2> offsets;
        for (const auto& [x, y] : cells) offsets.push_back({static_cast<float>(x), static_cast<float>(y)});
        b.SpawnStaticBrick(offsets);
        b.movable = false;
        b.UpdateAnchoredPos();
        mc->bricks.push_back(&b);
        return b;
    }

    // An ordinary piece at rest.
    Brick& Resting(int type, Vec2 origin) {
        platform::Node& node = engine->Instantiate(mc->brickTemplate->GetNode(), mc->brickRegion);
        Brick& b = *node.GetComponent<Brick>();
        b.brickPos = origin;
        b.SpawnBrick(type, false);
        b.movable = false;
        b.UpdateAnchoredPos();
        mc->bricks.push_back(&b);
        return b;
    }

    // Row `row` filled in every column but those listed.
    Brick& Row(int row, std::vector<int> except = {}) {
        std::vector<Cell> cells;
        for (int c = 0; c < MainController::NUM_COL; ++c)
            if (std::find(except.begin(), except.end(), c) == except.end()) cells.emplace_back(c, row);
        return Block(cells);
    }

    std::vector<Cell> BoardCells() const {
        std::vector<Cell> all;
        for (const Brick* b : mc->bricks)
            for (const Cell& c : CellsOf(*b)) all.push_back(c);
        return Sorted(all);
    }

    bool Occupied(int x, int y) const {
        const auto all = BoardCells();
        return std::find(all.begin(), all.end(), Cell{x, y}) != all.end();
    }

    std::vector<std::string> Sounds() const {
        std::vector<std::string> names;
        for (const auto& r : engine->audio().History()) names.push_back(r.clip);
        return names;
    }
    std::size_t CountSound(const std::string& name) const {
        const auto s = Sounds();
        return static_cast<std::size_t>(std::count(s.begin(), s.end(), name));
    }

    std::vector<std::string> Ads() { return ZorMoxaAdManager::instance->TakeRequests(); }

    // Steps frames until `done` holds; false if it never did within `maxFrames`.
    template <class F>
    bool Until(F&& done, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    static double Now() { return CUtils::GetCurrentTime(); }
    double GameTime() const { return engine->time().time; }

    void Tap(const std::string& nodeName) {
        platform::Node* n = engine->FindNode(nodeName);
        ASSERT_NE(n, nullptr) << nodeName;
        const Vec2 at = n->WorldRect().Center();
        engine->input().QueuePointer(at, true);
        Frames(1);
        engine->input().QueuePointer(at, false);
        Frames(1);
    }

    MainController* mc = nullptr;
};

// A classic game at difficulty 1, set up before each test.
class ClassicTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        StartGame(GameMode::CLASSIC_MODE);
    }
};

// Levels under tests/data/levels.
class ChallengeTest : public PlayTest {
protected:
    std::filesystem::path Resources() const override { return testsupport::TestData() / "levels"; }
};

}  // namespace playtest
