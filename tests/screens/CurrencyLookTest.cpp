// The currency has one name and one picture on every screen, dialog and
// notice: gems (宝石), as the reward's toast says.

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/ZorTools.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "progress/GameMode.h"
#include "progress/Utils.h"
#include "screens/ScreensFixture.h"

namespace {

class CurrencyLook : public screenstest::ScreensTest {
protected:
    // Every text and every currency icon's picture under the scene and the
    // persistent objects, switched on or not (dialog templates included).
    void Collect() {
        const std::function<void(const platform::Node&)> walk = [&](const platform::Node& n) {
            if (const auto* t = n.GetComponent<platform::Text>()) texts.push_back(t->GetText());
            if (kIcons.count(n.Name()) != 0) icons.insert(n.GetComponent<platform::Image>()->GetPicture().get());
            for (const auto& child : n.Children()) walk(*child);
        };
        walk(engine->SceneRoot());
        walk(engine->PersistentRoot());
    }
    const std::set<std::string> kIcons = {"coinIcon", "priceCoin", "walletCoin", "shopOfferGem"};
    std::vector<std::string> texts;
    std::set<const platform::PixelImage*> icons;
};

TEST_F(CurrencyLook, EveryScreenNamesAndDrawsTheCurrencyAlike) {
    Quenby::Utils::SetGameMode(GameMode::CHALLENGE_MODE);
    for (SceneId scene : {SceneId::Home, SceneId::SelectLevel, SceneId::Play}) {
        Open(scene);
        Collect();
    }
    // The notice panels are made when first opened.
    auto* tools = engine->FindNode("ZorTools")->GetComponent<ZorTools>();
    ASSERT_NE(tools, nullptr);
    tools->ShowAgeAppropriateTips();
    tools->ShowPrivacyPolicy();
    Frames(1);
    Collect();

    int naming = 0;
    for (const std::string& t : texts) {
        SCOPED_TRACE(t);
        EXPECT_EQ(t.find("金币"), std::string::npos);
        EXPECT_EQ(t.find("¥"), std::string::npos);
        naming += t.find("宝石") != std::string::npos ? 1 : 0;
    }
    // The wallet captions, the shop's offer and both notices.
    EXPECT_GE(naming, 5);
    EXPECT_EQ(icons.size(), 1u) << "one picture for the currency";
    EXPECT_EQ(icons.count(nullptr), 0u);
}

}  // namespace
