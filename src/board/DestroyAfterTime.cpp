#include "board/DestroyAfterTime.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/Timer.h"

void DestroyAfterTime::Start() {
    Timer::Schedule(*this, time, [this] { GetEngine().Destroy(GetNode()); });
}

void FadeAway::Start() {
    startTime_ = GetEngine().time().time;
    if (auto* img = GetNode().GetComponent<platform::Image>()) startAlpha_ = img->color.a;
}

void FadeAway::Update() {
    const double elapsed = GetEngine().time().time - startTime_;
    const float t = duration > 0 ? std::clamp(static_cast<float>(elapsed / duration), 0.0f, 1.0f) : 1.0f;
    if (auto* img = GetNode().GetComponent<platform::Image>()) img->color.a = startAlpha_ * (1.0f - t);
    const float s = 1.0f + growth * t;
    GetNode().layout.scale = {s, s};
}
