#pragma once

// A screen with one button under the dialog layer, for the dialog tests:
// the manager, the backdrop and the standard templates, as every screen has them.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/ZorInit.h"
#include "ads/ZorMoxaAdManager.h"
#include "platform/Animator.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "support/EngineFixture.h"
#include "ui/Dialog.h"
#include "ui/DialogController.h"
#include "ui/Dialogs.h"
#include "ui/Widgets.h"

namespace dialogtest {

// The first node of that name that is active in the hierarchy.
inline platform::Node* FindActive(platform::Node& root, const std::string& name) {
    if (root.Name() == name && root.ActiveInHierarchy()) return &root;
    for (const auto& child : root.Children())
        if (platform::Node* n = FindActive(*child, name)) return n;
    return nullptr;
}

class DialogTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ZorInit::AdManageInit(*engine);
        engine->RegisterScene(0, [this](platform::Engine&, platform::Node& root) {
            auto below = ui::MakeClickButton("belowBtn", "下面", {0.5f, 0.5f}, {0, 30}, {500, 500},
                                             ui::palette::kGoButton, [this] { ++belowClicks; });
            root.AddChild(std::move(below));
            ui::AddDialogs(root);
        });
        engine->LoadScene(0);
        Frames(1);
        dc = DialogController::instance;
        ASSERT_NE(dc, nullptr);
        ZorMoxaAdManager::instance->TakeRequests();
    }

    platform::Node* Active(const std::string& name) { return FindActive(engine->SceneRoot(), name); }

    // Presses and releases at the centre of the active node of that name.
    void Tap(const std::string& name) {
        platform::Node* n = Active(name);
        ASSERT_NE(n, nullptr) << name;
        TapAt(n->WorldRect().Center());
    }
    void TapAt(platform::Vec2 at) {
        engine->input().QueuePointer(at, true);
        Frames(1);
        engine->input().QueuePointer(at, false);
        Frames(1);
    }
    void PressKey(platform::Key k) {
        engine->input().QueueKey(k, true);
        Frames(1);
        engine->input().QueueKey(k, false);
        Frames(1);
    }
    bool Overlay() { return Active("dialogOverlay") != nullptr; }
    std::vector<std::string> Ads() { return ZorMoxaAdManager::instance->TakeRequests(); }

    DialogController* dc = nullptr;
    int belowClicks = 0;
};

}  // namespace dialogtest
