// The steps every screen controller runs: the entry counter read with the
// cipher on, the store written at start and on application pause.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Prefs.h"
#include "platform/ProtectedPrefs.h"
#include "support/EngineFixture.h"
#include "ui/BaseController.h"

namespace {

// Reads a protected setting as it wakes, as the persistent objects do.
class PrefProbe : public platform::ComponentT<PrefProbe> {
public:
    void Awake() override { seen = GetEngine().protectedPrefs().GetInt("probe_setting", -1); }
    int seen = 0;
};

class BaseControllerTest : public testsupport::EngineTest {
protected:
    // A screen whose root carries only a base controller named `name`.
    void Enter(const std::string& name) {
        engine->RegisterScene(1, [name](platform::Engine&, platform::Node& root) {
            auto screen = std::make_unique<platform::Node>("screen");
            screen->AddComponent<BaseController>().sceneName = name;
            root.AddChild(std::move(screen));
        });
        engine->LoadScene(1);
        Frames(1);
    }
    BaseController* Controller() {
        platform::Node* n = engine->FindNode("screen");
        return n != nullptr ? n->GetComponent<BaseController>() : nullptr;
    }
    // What a fresh start of the application would read from the device.
    platform::PrefValue OnDevice(const std::string& key) {
        platform::Prefs reread(engine->protectedPrefs().Store().File(), engine->log());
        const auto it = reread.All().find(key);
        return it != reread.All().end() ? it->second : platform::PrefValue{};
    }
};

TEST_F(BaseControllerTest, CounterIsReadEncipheredAndStoredOnTheDevice) {
    const std::string key = "numof_enter_scene_Level";
    // An earlier run left 4 enciphered entries; this run starts with the cipher off.
    platform::ProtectedPrefs& prefs = engine->protectedPrefs();
    prefs.SetEncryption(true);
    prefs.SetInt(key, 4);
    prefs.SetEncryption(false);

    Enter("Level");
    ASSERT_NE(Controller(), nullptr);
    EXPECT_TRUE(prefs.Encryption());
    EXPECT_EQ(Controller()->numofEnterScene, 5);
    // Written at start, enciphered: the device holds text, not the number.
    const platform::PrefValue stored = OnDevice(key);
    ASSERT_TRUE(std::holds_alternative<std::string>(stored));
    EXPECT_NE(std::get<std::string>(stored), "5");
    EXPECT_EQ(prefs.Reveal(key), "5");

    Enter("Level");
    EXPECT_EQ(Controller()->numofEnterScene, 6);
}

TEST_F(BaseControllerTest, PersistentObjectsAreMadeOnceAndReadWithTheCipherOn) {
    platform::ProtectedPrefs& prefs = engine->protectedPrefs();
    prefs.SetEncryption(true);
    prefs.SetInt("probe_setting", 3);
    prefs.SetEncryption(false);
    engine->RegisterScene(1, [](platform::Engine&, platform::Node& root) {
        auto screen = std::make_unique<platform::Node>("screen");
        auto holder = std::make_unique<platform::Node>("holder");
        holder->SetActive(false);
        holder->CreateChild("probe").AddComponent<PrefProbe>();
        BaseController& controller = screen->AddComponent<BaseController>();
        controller.sceneName = "Home";
        controller.donotDestroyOnLoad = &screen->AddChild(std::move(holder));
        root.AddChild(std::move(screen));
    });
    for (int entry = 1; entry <= 2; ++entry) {
        SCOPED_TRACE("entry " + std::to_string(entry));
        engine->LoadScene(1);
        Frames(1);
        int holders = 0;
        for (const auto& child : engine->PersistentRoot().Children()) holders += child->Name() == "holder";
        EXPECT_EQ(holders, 1);
        const platform::Node* probe = engine->PersistentRoot().Find("probe");
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(probe->GetComponent<PrefProbe>()->seen, 3);
    }
}

TEST_F(BaseControllerTest, ApplicationPauseLogsAndWritesTheStore) {
    Enter("Home");
    int coins = 7;
    for (bool paused : {true, false}) {
        SCOPED_TRACE(paused ? "to the background" : "back");
        engine->protectedPrefs().SetInt("coins", ++coins);
        const platform::PrefValue inMemory = engine->protectedPrefs().Store().All().at("coins");
        ASSERT_NE(OnDevice("coins"), inMemory);
        engine->log().Drain();
        engine->SetPaused(paused);
        const std::vector<std::string> lines = engine->log().Drain();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "On Application Pause"), 1);
        EXPECT_EQ(OnDevice("coins"), inMemory);
    }
}

}  // namespace
