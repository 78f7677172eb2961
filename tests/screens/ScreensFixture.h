#pragma once

// The real home and level-selection screens on a test engine whose worlds are
// generated: every world holds the same small level a given number of times,
// next to the repository's configuration and ad records.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/ZorMoxaAdManager.h"
#include "app/SceneRegistry.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "support/EngineFixture.h"
#include "ui/SceneId.h"

namespace screenstest {

class ScreensTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        const fs::path repo = testsupport::RepoResources();
        for (const char* assets : {"Ad", "Config"})
            fs::copy(repo / assets, worlds_.Path() / assets, fs::copy_options::recursive);
        const std::vector<int> counts = LevelsPerWorld();
        for (std::size_t w = 0; w < counts.size(); ++w) {
            const fs::path folder = worlds_.Path() / ("World_" + std::to_string(w + 1));
            fs::create_directories(folder);
            for (int l = 1; l <= counts[w]; ++l)
                std::ofstream(folder / ("level_" + std::to_string(l) + ".json"))
                    << R"({"bricks": "x x o o o o o o x x", "time": 60, "difficulty": 1})";
        }
        EngineTest::SetUp();
        // As every screen does before it reads the store.
        engine->protectedPrefs().SetEncryption(true);
        RegisterGameScenes(*engine);
    }
    std::filesystem::path Resources() const override { return worlds_.Path(); }
    virtual std::vector<int> LevelsPerWorld() const { return {12, 12, 12, 12}; }

    void Open(SceneId scene) {
        engine->LoadScene(static_cast<int>(scene));
        Frames(2);
        Ads();  // what the screen asked for on its way in
    }
    int Scene() const { return engine->CurrentScene(); }

    platform::Node& Node(const std::string& name) {
        platform::Node* n = engine->FindNode(name);
        if (n == nullptr) ADD_FAILURE() << "no node " << name;
        return n != nullptr ? *n : engine->SceneRoot();
    }
    template <class T>
    T& Get(const std::string& name) {
        T* c = Node(name).GetComponent<T>();
        if (c == nullptr) ADD_FAILURE() << name << " has no such component";
        return *c;
    }

    // Presses and releases the centre of a node, then runs one more frame so a
    // scene asked for by the click has loaded.
    void Tap(const std::string& name) {
        const platform::Vec2 at = Node(name).WorldRect().Center();
        engine->input().QueuePointer(at, true);
        Frames(1);
        engine->input().QueuePointer(at, false);
        Frames(2);
    }

    std::vector<std::string> Ads() { return ZorMoxaAdManager::TakeAllRequests(); }
    int Stored(const std::string& key, int def = -1) { return engine->protectedPrefs().GetInt(key, def); }

private:
    testsupport::TempDir worlds_;
};

}  // namespace screenstest
