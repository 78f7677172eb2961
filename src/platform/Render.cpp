#include "platform/Render.h"

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Group.h"
#include "platform/Image.h"

namespace platform {

namespace {

void Collect(const Node& node, float alpha, Rect clip, DisplayList& out) {
    if (!node.ActiveSelf() || node.IsMarkedForDestroy()) return;
    if (const auto* g = node.GetComponent<Group>()) alpha *= g->alpha;
    if (alpha <= 0.0f) return;
    const Rect r = node.WorldRect();
    if (const auto* img = node.GetComponent<Image>(); img != nullptr && img->enabled) {
        DrawCmd cmd;
        cmd.kind = DrawCmd::Kind::Fill;
        cmd.rect = r;
        cmd.clip = clip;
        cmd.color = img->color;
        cmd.color.a *= alpha;
        if (const auto* b = node.GetComponent<Button>(); b != nullptr && b->pressed) {
            cmd.color.r *= 0.8f;
            cmd.color.g *= 0.8f;
            cmd.color.b *= 0.8f;
        }
        cmd.picture = img->picture;
        if (cmd.color.a > 0.0f && r.w != 0.0f && r.h != 0.0f) out.push_back(std::move(cmd));
    }
    if (const auto* t = node.GetComponent<Text>(); t != nullptr && t->enabled && !t->text.empty()) {
        DrawCmd cmd;
        cmd.kind = DrawCmd::Kind::Text;
        cmd.rect = r;
        cmd.clip = clip;
        cmd.color = t->color;
        cmd.color.a *= alpha;
        cmd.text = t->text;
        cmd.fontSize = t->fontSize * node.WorldTransform().scale.y;
        cmd.align = t->align;
        cmd.bold = t->bold;
        if (cmd.color.a > 0.0f) out.push_back(std::move(cmd));
    }
    if (node.GetComponent<ClipRegion>() != nullptr) clip = clip.Intersect(r);
    for (const auto& child : node.Children()) Collect(*child, alpha, clip, out);
}

}  // namespace

DisplayList BuildDisplayList(const Engine& engine) {
    DisplayList out;
    const Vec2 view = engine.ViewSize();
    const Rect screen{0, 0, view.x, view.y};
    Collect(engine.SceneRoot(), 1.0f, screen, out);
    Collect(engine.PersistentRoot(), 1.0f, screen, out);
    return out;
}

}  // namespace platform
