#pragma once

// The notice panels of the overlay (privacy policy, age-rating tips): a
// background picture, a text and a close button whose look is chosen per
// channel when the panel is made.

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Picture.h"

namespace platform {
class Image;
class Node;
class Text;
}  // namespace platform

enum class ZorWordColor : int { BLACK = 0, WHITE = 1 };

// One look of a notice panel: its text, pictures, text insets (layout units) and
// text colour. The pictures are drawn when a panel first takes the look.
struct ZorPanelConfig {
    std::string content;
    platform::LazyPicture close;
    platform::LazyPicture panel;
    int top = 0;
    int bottom = 0;
    int right = 0;
    int left = 0;
    ZorWordColor color = ZorWordColor::BLACK;
};
struct ZorPrivacyPolicyConfig : ZorPanelConfig {};
struct ZorAgeAppropriateConfig : ZorPanelConfig {};

class ZorPanel : public platform::Component {
public:
    // Looks by channel slot: HUAWEI, XIAOMI, VIVO, OPPO, P_4399.
    static constexpr std::size_t LOOK_COUNT = 5;

    // Set-up when the panel is made: its look, then the text area's insets.
    void Awake() override;
    void Remap(const platform::CloneMap& map) override;

    void Adapt();
    // Bound to the close button.
    void ClosePanel();
    // Breaks the notice into lines of the text area's width, from its top.
    void FlowContent();

    std::vector<ZorPanelConfig> configs;
    ZorPanelConfig config;
    platform::Text* content = nullptr;
    platform::Image* panel = nullptr;
    platform::Image* close = nullptr;

protected:
    // The rectangle whose corners take the look's insets.
    virtual platform::Node* TextArea() const;
};

class ZorPrivacyPolicy : public platform::ComponentT<ZorPrivacyPolicy, ZorPanel> {
public:
    void Remap(const platform::CloneMap& map) override;
    platform::Image* maskView = nullptr;

protected:
    platform::Node* TextArea() const override;
};

class ZorAgeAppropriate : public platform::ComponentT<ZorAgeAppropriate, ZorPanel> {};
