#include "ui/Toast.h"

#include "platform/Check.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Render.h"
#include "platform/Text.h"
#include "platform/Timer.h"

namespace {
constexpr double kHideDuration = 1.0;  // the banner's fade out before the next message
constexpr float kPadding = 30.0f;

// Width of a line without a painter: CJK characters are one em, the rest about half.
float EstimateWidth(const std::string& text, float fontSize) {
    float em = 0.0f;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        em += len >= 3 ? 1.0f : 0.55f;
        i += len;
    }
    return em * fontSize;
}
}  // namespace

void Toast::Awake() {
    REQUIRE_FIELD(messageText, "Toast needs messageText");
    REQUIRE_FIELD(background, "Toast needs background");
    SetChildrenActive(false);
}

void Toast::Remap(const platform::CloneMap& map) {
    messageText = map.Map(messageText);
    background = map.Map(background);
}

void Toast::ShowMessage(const std::string& msg, float time) {
    queue.push_back({msg, time});
    ShowOldestToast();
}

void Toast::ShowOldestToast() {
    if (queue.empty() || isShowing) return;
    const AToast entry = queue.front();
    queue.pop_front();
    platform::SetText(messageText, entry.msg);
    // The text's width is known once it has been laid out: fit on the next frame.
    Timer::Schedule(*this, 0.0, [this] { FitBackground(); });
    SetChildrenActive(true);
    Timer::Schedule(*this, entry.time, [this] { Hide(); });
    isShowing = true;
}

void Toast::Hide() {
    Timer::Schedule(*this, kHideDuration, [this] { CompleteHiding(); });
}

void Toast::CompleteHiding() {
    SetChildrenActive(false);
    isShowing = false;
    ShowOldestToast();
}

void Toast::SetChildrenActive(bool on) {
    for (const auto& child : GetNode().Children()) child->SetActive(on);
}

void Toast::FitBackground() {
    if (background == nullptr || messageText == nullptr) return;
    const auto* text = messageText->GetComponent<platform::Text>();
    if (text == nullptr) return;
    platform::Painter* painter = GetEngine().GetPainter();
    const float width = painter != nullptr ? painter->MeasureText(text->text, text->fontSize, text->bold)
                                           : EstimateWidth(text->text, text->fontSize);
    background->layout.sizeDelta.x = width + kPadding;
}
