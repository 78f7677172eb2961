#include "ui/Toast.h"

#include <nlohmann/json.hpp>

#include "platform/Animator.h"
#include "platform/Check.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Render.h"
#include "platform/Text.h"
#include "platform/Timer.h"

namespace {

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
    REQUIRE_FIELD(messageTransform, "Toast needs messageTransform");
    REQUIRE_FIELD(backgroundTransform, "Toast needs backgroundTransform");
    if (anim == nullptr) anim = GetNode().GetComponent<platform::Animator>();
    SetChildrenActive(false);
    GetEngine().AddInspector(*this, "toast", [this] { return Inspect(); });
}

void Toast::Remap(const platform::CloneMap& map) {
    messageTransform = map.Map(messageTransform);
    backgroundTransform = map.Map(backgroundTransform);
    anim = map.Map(anim);
}

void Toast::ShowMessage(const std::string& msg, float time) {
    queue.push_back({msg, time});
    ShowOldestToast();
}

void Toast::ShowOldestToast() {
    if (queue.empty() || isShowing) return;
    const AToast entry = queue.front();
    queue.pop_front();
    platform::SetText(messageTransform, entry.msg);
    // The text's width is known once it has been laid out: fit on the next frame.
    Timer::Schedule(*this, 0.0, [this] { FitBackground(); });
    SetChildrenActive(true);
    if (anim != nullptr) anim->SetBool("show", true);
    Timer::Schedule(*this, entry.time, [this] { Hide(); });
    isShowing = true;
}

void Toast::Hide() {
    if (anim != nullptr) anim->SetBool("show", false);
    Timer::Schedule(*this, HIDE_TIME, [this] { CompleteHiding(); });
}

void Toast::CompleteHiding() {
    SetChildrenActive(false);
    isShowing = false;
    ShowOldestToast();
}

std::string Toast::ShownText() const {
    if (!isShowing) return "";
    const auto* text = messageTransform->GetComponent<platform::Text>();
    return text != nullptr ? text->GetText() : "";
}

nlohmann::json Toast::Inspect() const {
    nlohmann::json waiting = nlohmann::json::array();
    for (const AToast& t : queue) waiting.push_back(t.msg);
    return {{"showing", isShowing}, {"text", ShownText()}, {"queue", waiting}};
}

void Toast::SetChildrenActive(bool on) {
    for (const auto& child : GetNode().Children()) child->SetActive(on);
}

void Toast::FitBackground() {
    const auto* text = messageTransform->GetComponent<platform::Text>();
    if (text == nullptr) return;
    platform::Painter* painter = GetEngine().GetPainter();
    const float width = painter != nullptr ? painter->MeasureText(text->GetText(), text->GetFontSize(), text->IsBold())
                                           : EstimateWidth(text->GetText(), text->GetFontSize());
    backgroundTransform->SetSizeDelta({width + PADDING, backgroundTransform->Layout().sizeDelta.y});
}
