#include "ads/ZorToast.h"

#include "platform/Engine.h"
#include "platform/Group.h"
#include "platform/Node.h"

void ZorToast::Start() {
    platform::Engine& engine = GetEngine();
    engine.Schedule(
        *this, SHOW_SECONDS,
        [this] {
            if (auto* group = GetNode().GetComponent<platform::Group>()) group->SetAlpha(0.5f);
            GetEngine().Schedule(
                *this, FADE_SECONDS, [this] { GetEngine().Destroy(GetNode()); }, true);
        },
        true);
}
