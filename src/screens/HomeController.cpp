#include "screens/HomeController.h"

#include <string>

#include "ads/ZorGlobal.h"
#include "ads/ZorType.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "progress/ConfigController.h"
#include "progress/GameMode.h"
#include "progress/PlaySfx.h"
#include "progress/Utils.h"
#include "ui/CUtils.h"

HomeController::HomeController() {
    sceneName = "Home";
    music = Music::Type::MainMusic;
}

void HomeController::Start() {
    BaseController::Start();
    // Only where this channel's configuration gives the button somewhere to go.
    if (facebookBtn != nullptr) facebookBtn->SetActive(!SocialLink().empty());
    if (healthTip != nullptr) healthTip->SetActive(SocialLink().empty());
    if (highScoreTxt != nullptr) highScoreTxt->SetText("最高分 " + std::to_string(Quenby::Utils::GetHighScore()));
    if (starTotalTxt != nullptr)
        starTotalTxt->SetText("星星 " + std::to_string(Quenby::Utils::CalculateTotalStar()) + "/" +
                             std::to_string(3 * Quenby::Utils::GetTotalLevels()));
    ZorGlobal::StartAds().CallAds("flo", nullptr, nullptr);
    ZorGlobal::StartAds().CallRefreshBanner("ban", true);
}

void HomeController::OnPlayClick() {
    ZorGlobal::StartAds().CallAds("pau", nullptr, nullptr);
    PlayButtonSound();
    const bool classic = Quenby::Utils::GetGameMode() == GameMode::CLASSIC_MODE;
    CUtils::LoadScene(classic ? SceneId::Play : SceneId::SelectLevel, false);
}

void HomeController::OnFacebookClick() {
    PlayButtonSound();
    const std::string link = SocialLink();
    if (!link.empty()) GetEngine().device().OpenURL(link);
}

std::string HomeController::FacebookPageLink(const std::string& pageId) { return GameConfig::FacebookPageLink(pageId); }

std::string HomeController::SocialLink() {
    return ConfigController::Config().SocialLink(ZorType::ChannelName(ZorGlobal::GetChannel()));
}
