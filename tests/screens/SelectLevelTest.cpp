// The level selection: the world it opens on, paging and its arrows, the lock
// panel over a world not yet open, the level buttons' pictures, numbers and
// stars, a locked level's toast, and the star total.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Image.h"
#include "platform/Text.h"
#include "progress/LevelController.h"
#include "progress/Utils.h"
#include "screens/LevelButton.h"
#include "screens/MenuWidgets.h"
#include "screens/ScreenArt.h"
#include "screens/ScreensFixture.h"
#include "screens/SelectLevelController.h"
#include "ui/DialogController.h"
#include "ui/Toast.h"

namespace {

using Strings = std::vector<std::string>;

class SelectLevel : public screenstest::ScreensTest {
protected:
    SelectLevelController& Controller() { return Get<SelectLevelController>("selectLevelScreen"); }
    std::string Text(const std::string& name) { return Get<platform::Text>(name).GetText(); }
    LevelButton& Button(int level) { return Get<LevelButton>("level" + std::to_string(level)); }
    int Buttons() { return static_cast<int>(Node("levelContent").Children().size()); }
    int StarsShown(int level) {
        int n = 0;
        for (platform::Node* star : Button(level).stars) n += star->ActiveSelf() ? 1 : 0;
        return n;
    }
    enum class Face { Lock, Current, Pass };
    Face PictureOf(int level) {
        const platform::Picture& p = Button(level).image->GetPicture();
        if (p == screens::art::CurrentTile()) return Face::Current;
        if (p == screens::art::PassTile()) return Face::Pass;
        EXPECT_EQ(p, screens::art::LockTile()) << "level " << level;
        return Face::Lock;
    }
    bool NumberShown(int level) { return Button(level).levelTxt->GetNode().ActiveSelf(); }
};

TEST_F(SelectLevel, OpensOnTheHighestOpenWorldWhicheverWasPlayedLast) {
    const struct { int unlocked, current, opens; } cases[] = {{1, 3, 1}, {3, 1, 3}, {4, 2, 4}, {5, 1, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unlocked);
        LevelController::SetUnlockWorld(c.unlocked);
        LevelController::SetCurrentWorld(c.current);
        Open(SceneId::SelectLevel);
        EXPECT_EQ(Controller().currWorld, c.opens);
        EXPECT_EQ(LevelController::GetCurrentWorld(), c.opens);
        EXPECT_EQ(Text("worldNumberTxt"), "第 " + std::to_string(c.opens) + " 世界");
        EXPECT_FALSE(Node("lockedContent").ActiveSelf());
    }
}

TEST_F(SelectLevel, PagingStopsAtWorldOneAndWorldFourAndRebuildsTheGridAtOnce) {
    Open(SceneId::SelectLevel);
    Tap("prevWorldBtn");
    EXPECT_EQ(Controller().currWorld, 1);
    EXPECT_EQ(Text("worldName"), "菜鸟");
    const char* names[] = {"进阶", "大师", "专家", "专家"};
    int world = 1;
    for (const char* name : names) {
        Tap("nextWorldBtn");
        world = std::min(world + 1, 4);
        EXPECT_EQ(Controller().currWorld, world);
        EXPECT_EQ(Text("worldName"), name);
        EXPECT_EQ(LevelController::GetCurrentWorld(), world);
        EXPECT_EQ(Buttons(), 12);
    }
    // The old page is gone within the call that turns it.
    Controller().OnPrevWorld();
    EXPECT_EQ(Buttons(), 12);
    EXPECT_EQ(Button(12).level, 12);
    EXPECT_EQ(Text("worldName"), "大师");
}

TEST_F(SelectLevel, WorldTwoBeforeThirtyStarsIsLockedAndItsPanelTakesTheTouches) {
    for (int l = 1; l <= 9; ++l) LevelController::SetNumStar(1, l, 3);  // 27 stars
    LevelController::SetUnlockLevel(1, 10);
    Open(SceneId::SelectLevel);
    EXPECT_EQ(Controller().currWorld, 1);
    EXPECT_FALSE(Node("lockedContent").ActiveSelf());

    Tap("nextWorldBtn");
    EXPECT_TRUE(Node("lockedContent").ActiveSelf());
    EXPECT_EQ(Text("collectTxt"), "收集 30");
    for (int l = 1; l <= 12; ++l) {
        SCOPED_TRACE(l);
        EXPECT_TRUE(Button(l).IsLocked());
        EXPECT_EQ(PictureOf(l), Face::Lock);
        EXPECT_FALSE(NumberShown(l));
    }
    // Level 1 of world 2 is playable by the store; only the panel stands in front of it.
    Tap("level1");
    Tap("playBtn");
    EXPECT_EQ(Scene(), 1);
    EXPECT_EQ(Ads(), Strings{});
    // The arrows stay out from under the panel.
    Tap("prevWorldBtn");
    EXPECT_EQ(Controller().currWorld, 1);
    EXPECT_FALSE(Node("lockedContent").ActiveSelf());
}

TEST_F(SelectLevel, TheWorldArrowsLookDisabledAtWorldOneAndTheLastWorld) {
    Open(SceneId::SelectLevel);
    struct Expect {
        int world;
        bool prev, next;
    };
    for (const Expect& e :
         {Expect{1, false, true}, Expect{2, true, true}, Expect{3, true, true}, Expect{4, true, false}}) {
        SCOPED_TRACE(e.world);
        EXPECT_EQ(Controller().currWorld, e.world);
        for (const auto& [name, enabled] : {std::pair{"prevWorldBtn", e.prev}, std::pair{"nextWorldBtn", e.next}}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(screens::ArrowEnabled(&Node(name)), enabled);
            const platform::Color face = Get<platform::Image>(name).GetColor();
            EXPECT_EQ(face == platform::Color::White(), enabled) << "a disabled arrow is dimmed";
            EXPECT_EQ(face.a < 0.5f, !enabled);
        }
        EXPECT_EQ(Controller().Inspect()["nextEnabled"], e.next);
        Tap("nextWorldBtn");
    }
    EXPECT_EQ(Controller().currWorld, 4);
}

// A tap on a locked level asks for nothing and starts nothing, but says in a
// short toast which level opens it.
TEST_F(SelectLevel, ALockedLevelSaysWhatOpensIt) {
    struct Case {
        int unlocked, tapped;
        const char* says;
    };
    for (const Case& c :
         {Case{1, 2, "通过第 1 关后开放"}, Case{6, 7, "通过第 6 关后开放"}, Case{6, 12, "通过第 11 关后开放"}}) {
        SCOPED_TRACE(c.tapped);
        LevelController::SetUnlockLevel(1, c.unlocked);
        Open(SceneId::SelectLevel);
        ASSERT_NE(Toast::instance, nullptr);
        Tap("level" + std::to_string(c.tapped));
        EXPECT_EQ(Scene(), 1);
        EXPECT_EQ(Ads(), Strings{});
        EXPECT_EQ(Toast::instance->ShownText(), c.says);
        // Tapping it again while the words are up adds nothing to wait through.
        Tap("level" + std::to_string(c.tapped));
        EXPECT_TRUE(Toast::instance->queue.empty());
        // Short: gone within its time and the second it takes to leave.
        Seconds(LevelButton::LOCKED_TOAST_TIME + Toast::HIDE_TIME + 0.1);
        EXPECT_FALSE(Toast::instance->IsShowing());
    }
    Tap("level6");
    EXPECT_EQ(Scene(), 2);
    EXPECT_FALSE(Toast::instance->IsShowing());
}

TEST_F(SelectLevel, PlayedLevelsShowTheirPicturesAndStarsAndALockedLevelStartsNothing) {
    const int stars[] = {3, 2, 1, 3, 2, 1};  // level 6 is playable and already has a star
    for (int l = 1; l <= 6; ++l) LevelController::SetNumStar(1, l, stars[l - 1]);
    LevelController::SetUnlockLevel(1, 6);
    Open(SceneId::SelectLevel);
    for (int l = 1; l <= 12; ++l) {
        SCOPED_TRACE(l);
        EXPECT_EQ(PictureOf(l), l < 6 ? Face::Pass : l == 6 ? Face::Current : Face::Lock);
        EXPECT_EQ(NumberShown(l), l <= 6);
        EXPECT_EQ(StarsShown(l), l <= 6 ? stars[l - 1] : 0);
    }
    EXPECT_EQ(Button(4).levelTxt->GetText(), "4");

    Tap("level7");
    EXPECT_EQ(Scene(), 1);
    EXPECT_EQ(Ads(), Strings{});

    // A completed level can be played again.
    Tap("level3");
    EXPECT_EQ(Ads(), Strings({"pau"}));
    EXPECT_EQ(Quenby::Utils::GetGameMode(), 1);
    EXPECT_EQ(LevelController::GetCurrentLevel(1), 3);
    EXPECT_EQ(Scene(), 2);
}

TEST_F(SelectLevel, TheLastLevelOfAWorldKeepsTheCurrentPictureOnceCompleted) {
    LevelController::SetUnlockLevel(1, 12);
    for (int l = 1; l <= 12; ++l) LevelController::SetNumStar(1, l, 2);
    Open(SceneId::SelectLevel);
    EXPECT_EQ(PictureOf(11), Face::Pass);
    EXPECT_EQ(PictureOf(12), Face::Current);
    EXPECT_EQ(StarsShown(12), 2);
}

TEST_F(SelectLevel, TheTotalIsTheStarTotalOverThreeTimesEveryLevelAndPagingLeavesIt) {
    LevelController::SetUnlockLevel(1, 4);
    for (int l = 1; l <= 3; ++l) LevelController::SetNumStar(1, l, 3);
    LevelController::SetNumStar(1, 4, 1);
    Open(SceneId::SelectLevel);
    EXPECT_EQ(Text("totalStarTxt"), "10/144");
    LevelController::SetNumStar(1, 4, 3);
    Tap("nextWorldBtn");
    Tap("prevWorldBtn");
    EXPECT_EQ(Text("totalStarTxt"), "10/144");
}

TEST_F(SelectLevel, PlayStartsTheHighestPlayableLevelOfTheWorldShown) {
    LevelController::SetUnlockWorld(2);
    LevelController::SetUnlockLevel(2, 5);
    LevelController::SetCurrentLevel(2, 2);
    Quenby::Utils::SetGameMode(0);
    Open(SceneId::SelectLevel);
    Tap("playBtn");
    EXPECT_EQ(Ads(), Strings({"pau"}));
    EXPECT_EQ(Quenby::Utils::GetGameMode(), 1);
    EXPECT_EQ(LevelController::GetCurrentWorld(), 2);
    EXPECT_EQ(LevelController::GetCurrentLevel(2), 5);
    EXPECT_EQ(Scene(), 2);
}

TEST_F(SelectLevel, BackGoesHome) {
    Open(SceneId::SelectLevel);
    Tap("backBtn");
    EXPECT_EQ(Scene(), 0);
    EXPECT_EQ(Ads(), Strings({"nat", "flo"}));
}

TEST_F(SelectLevel, TheShopButtonShowsTheShopInPlaceOfAnyDialog) {
    Open(SceneId::SelectLevel);
    ASSERT_NE(DialogController::instance, nullptr);
    Tap("shopBtn");
    EXPECT_TRUE(DialogController::instance->IsDialogShowing(DialogType::Shop));
    DialogController::instance->CloseCurrentDialog();
    Frames(60);
    ASSERT_FALSE(DialogController::instance->IsDialogShowing());

    // Asked for while another dialog is up, the shop takes its place.
    DialogController::instance->ShowDialog(DialogType::Ok, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    Frames(30);
    Controller().OnShopClick();
    EXPECT_TRUE(DialogController::instance->IsDialogShowing(DialogType::Shop));
    Frames(60);
    EXPECT_EQ(DialogController::instance->dialogs.size(), 1u);
}

class SelectLevelEmptyWorld : public SelectLevel {
protected:
    std::vector<int> LevelsPerWorld() const override { return {12, 12}; }
};

TEST_F(SelectLevelEmptyWorld, AWorldWithoutLevelFilesShowsAnEmptyGridAndPlayStartsLevelOne) {
    LevelController::SetUnlockWorld(3);
    Open(SceneId::SelectLevel);
    EXPECT_EQ(Controller().currWorld, 3);
    EXPECT_EQ(Buttons(), 0);
    EXPECT_EQ(Text("totalStarTxt"), "0/72");
    Tap("playBtn");
    EXPECT_EQ(LevelController::GetCurrentLevel(3), 1);
    EXPECT_EQ(Scene(), 2);
}

}  // namespace
