#include "ui/Toast.h"

#include <nlohmann/json.hpp>

#include "platform/Animator.h"
#include "platform/Check.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "platform/Timer.h"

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
    const float width = GetEngine().textMeasure().Width(text->GetText(), text->GetFontSize(), text->IsBold());
    backgroundTransform->SetSizeDelta({width + PADDING, backgroundTransform->Layout().sizeDelta.y});
}
