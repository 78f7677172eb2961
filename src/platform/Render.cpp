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

// What a retained build knows while it walks: the changes it has seen, and
// where to note each node's commands for the next build.
struct Carry {
    std::uint64_t seen = 0;  // changes up to this count were in the build before
    std::uint32_t id = 0;
    std::uint32_t build = 0;
};

}  // namespace

// One walk of the tree: each node gets its parent's transform and local
// rectangle, so no node climbs its ancestors. A node whose own stamp and whose
// ancestors' are older than the build before draws what it drew then.
struct ListWalk {
    static void Collect(Node& node, float alpha, Rect clip, const Transform2D& parentXf, const Rect& parentLocal,
                        bool changed, const Carry* carry, DisplayList& out) {
        if (!node.ActiveSelf() || node.IsMarkedForDestroy()) return;
        const Parts parts = PartsOf(node);
        if (parts.group != nullptr) alpha *= parts.group->GetAlpha();
        if (alpha <= 0.0f) return;
        const Rect local = node.LocalRectIn(parentLocal);
        const Transform2D xf = node.TransformIn(parentXf, parentLocal);
        const Rect r = Node::ToWorld(xf, local);
        changed = changed || carry == nullptr || node.stamp_ > carry->seen;
        const bool carried = !changed && node.listId_ == carry->id && node.listBuild_ + 1 == carry->build;
        const auto first = static_cast<std::int32_t>(out.size());
        std::int32_t k = 0;
        // A command of this node, in the rectangle and under the clip and opacity handed down.
        const auto command = [&](DrawCmd::Kind kind, Color color) {
            DrawCmd cmd;
            cmd.kind = kind;
            cmd.rect = r;
            cmd.clip = clip;
            cmd.color = color;
            cmd.color.a *= alpha;
            return cmd;
        };
        const auto emit = [&](DrawCmd&& cmd) {
            cmd.previous = carried ? node.listIndex_ + k++ : -1;
            out.push_back(std::move(cmd));
        };
        if (const Image* img = parts.image; img != nullptr && img->IsEnabled()) {
            DrawCmd cmd = command(DrawCmd::Kind::Fill, img->GetColor());
            if (parts.button != nullptr && parts.button->IsPressed()) {
                cmd.color.r *= 0.8f;
                cmd.color.g *= 0.8f;
                cmd.color.b *= 0.8f;
            }
            cmd.picture = img->GetPicture();
            if (cmd.color.a > 0.0f && r.w != 0.0f && r.h != 0.0f) emit(std::move(cmd));
        }
        if (const Text* t = parts.text; t != nullptr && t->IsEnabled() && !t->GetText().empty()) {
            DrawCmd cmd = command(DrawCmd::Kind::Text, t->GetColor());
            cmd.text = t->GetText();
            cmd.fontSize = t->GetFontSize() * xf.scale.y;
            cmd.align = t->GetAlign();
            cmd.bold = t->IsBold();
            if (cmd.color.a > 0.0f) emit(std::move(cmd));
        }
        if (carry != nullptr) {
            node.listId_ = carry->id;
            node.listBuild_ = carry->build;
            node.listIndex_ = first;
        }
        if (parts.clips) clip = clip.Intersect(r);
        for (const auto& child : node.Children()) Collect(*child, alpha, clip, xf, local, changed, carry, out);
    }

    static void Build(const Engine& engine, const Carry* carry, bool changed, DisplayList& out) {
        out.clear();
        const Vec2 view = engine.ViewSize();
        const Rect screen{0, 0, view.x, view.y};
        // A root's parent rectangle is the view, and it has no transform above it. The walk
        // writes only the nodes' notes of where their commands stood.
        for (const Node* root : {&engine.SceneRoot(), &engine.PersistentRoot()})
            Collect(const_cast<Node&>(*root), 1.0f, screen, Transform2D{}, root->RootRect(), changed, carry, out);
    }
};

DisplayList BuildDisplayList(const Engine& engine) {
    DisplayList out;
    BuildDisplayList(engine, out);
    return out;
}

void BuildDisplayList(const Engine& engine, DisplayList& out) {
    ListWalk::Build(engine, nullptr, true, out);
    out.build = 0;
    out.basis = 0;
}

RetainedList::RetainedList(Engine& engine) : engine_(engine), id_(engine.NewListId()) {}

bool RetainedList::Update() {
    const Vec2 view = engine_.ViewSize();
    const bool sameView = builds_ > 0 && view.x == view_.x && view.y == view_.y;
    if (sameView && engine_.Changes() == seen_) return false;
    const Carry carry{seen_, id_, builds_ + 1};
    // A new view moves every rectangle: nothing is carried over.
    ListWalk::Build(engine_, &carry, !sameView, list_);
    list_.basis = builds_ > 0 ? (std::uint64_t{id_} << 32) | builds_ : 0;
    ++builds_;
    list_.build = (std::uint64_t{id_} << 32) | builds_;
    seen_ = engine_.Changes();
    view_ = view;
    return true;
}

}  // namespace platform
