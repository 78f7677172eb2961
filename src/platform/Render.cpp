#include "platform/Render.h"

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Group.h"
#include "platform/Image.h"

namespace platform {

namespace {

// A node's parts that the picture reads, each the first of its kind as GetComponent finds it.
struct Parts {
    const Image* image = nullptr;
    const Text* text = nullptr;
    const Group* group = nullptr;
    const Button* button = nullptr;
    bool clips = false;
};

Parts PartsOf(const Node& node) {
    Parts p;
    for (const auto& c : node.Components()) {
        switch (c->Role()) {
            case DrawRole::Image:
                if (p.image == nullptr) p.image = static_cast<const Image*>(c.get());
                break;
            case DrawRole::Text:
                if (p.text == nullptr) p.text = static_cast<const Text*>(c.get());
                break;
            case DrawRole::Group:
                if (p.group == nullptr) p.group = static_cast<const Group*>(c.get());
                break;
            case DrawRole::Button:
                if (p.button == nullptr) p.button = static_cast<const Button*>(c.get());
                break;
            case DrawRole::ClipRegion:
                p.clips = true;
                break;
            case DrawRole::None:
                break;
        }
    }
    return p;
}

// One walk of the tree: each node gets its parent's transform and local
// rectangle, so no node climbs its ancestors.
void Collect(const Node& node, float alpha, Rect clip, const Transform2D& parentXf, const Rect& parentLocal,
             DisplayList& out) {
    if (!node.ActiveSelf() || node.IsMarkedForDestroy()) return;
    const Parts parts = PartsOf(node);
    if (parts.group != nullptr) alpha *= parts.group->alpha;
    if (alpha <= 0.0f) return;
    const Rect local = node.LocalRectIn(parentLocal);
    const Transform2D xf = node.TransformIn(parentXf, parentLocal);
    const Rect r = Node::ToWorld(xf, local);
    if (const Image* img = parts.image; img != nullptr && img->enabled) {
        DrawCmd cmd;
        cmd.kind = DrawCmd::Kind::Fill;
        cmd.rect = r;
        cmd.clip = clip;
        cmd.color = img->color;
        cmd.color.a *= alpha;
        if (parts.button != nullptr && parts.button->pressed) {
            cmd.color.r *= 0.8f;
            cmd.color.g *= 0.8f;
            cmd.color.b *= 0.8f;
        }
        cmd.picture = img->picture;
        if (cmd.color.a > 0.0f && r.w != 0.0f && r.h != 0.0f) out.push_back(std::move(cmd));
    }
    if (const Text* t = parts.text; t != nullptr && t->enabled && !t->text.empty()) {
        DrawCmd cmd;
        cmd.kind = DrawCmd::Kind::Text;
        cmd.rect = r;
        cmd.clip = clip;
        cmd.color = t->color;
        cmd.color.a *= alpha;
        cmd.text = t->text;
        cmd.fontSize = t->fontSize * xf.scale.y;
        cmd.align = t->align;
        cmd.bold = t->bold;
        if (cmd.color.a > 0.0f) out.push_back(std::move(cmd));
    }
    if (parts.clips) clip = clip.Intersect(r);
    for (const auto& child : node.Children()) Collect(*child, alpha, clip, xf, local, out);
}

void CollectRoot(const Node& root, const Rect& screen, DisplayList& out) {
    // A root's parent rectangle is the view, and it has no transform above it.
    Collect(root, 1.0f, screen, Transform2D{}, root.RootRect(), out);
}

}  // namespace

DisplayList BuildDisplayList(const Engine& engine) {
    DisplayList out;
    BuildDisplayList(engine, out);
    return out;
}

void BuildDisplayList(const Engine& engine, DisplayList& out) {
    out.clear();
    const Vec2 view = engine.ViewSize();
    const Rect screen{0, 0, view.x, view.y};
    CollectRoot(engine.SceneRoot(), screen, out);
    CollectRoot(engine.PersistentRoot(), screen, out);
}

}  // namespace platform
