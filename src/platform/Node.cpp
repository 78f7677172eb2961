#include "platform/Node.h"

#include <algorithm>

#include "platform/Engine.h"

namespace platform {

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() = default;

Node& Node::AddChild(std::unique_ptr<Node> child) {
    Node& ref = *child;
    child->parent_ = this;
    children_.push_back(std::move(child));
    if (engine_ != nullptr && ref.engine_ != engine_) {
        ref.AttachEngine(engine_);
        if (ref.ActiveInHierarchy()) engine_->WakeSubtree(ref);
    }
    return ref;
}

Node& Node::CreateChild(std::string name) { return AddChild(std::make_unique<Node>(std::move(name))); }

std::unique_ptr<Node> Node::DetachFromParent() {
    if (parent_ == nullptr) return nullptr;
    auto& siblings = parent_->children_;
    const auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    parent_ = nullptr;
    return self;
}

void Node::SetParent(Node& newParent) {
    if (parent_ == &newParent) return;
    auto self = DetachFromParent();
    if (self) newParent.AddChild(std::move(self));
}

int Node::SiblingIndex() const {
    if (parent_ == nullptr) return 0;
    const auto& s = parent_->children_;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Node::SetAsLastSibling() {
    if (parent_ == nullptr) return;
    auto& s = parent_->children_;
    const auto it = std::find_if(s.begin(), s.end(), [this](const auto& c) { return c.get() == this; });
    std::rotate(it, it + 1, s.end());
}

Node* Node::Find(std::string_view name) {
    if (name_ == name) return this;
    for (auto& c : children_)
        if (Node* n = c->Find(name)) return n;
    return nullptr;
}

const Node* Node::Find(std::string_view name) const { return const_cast<Node*>(this)->Find(name); }

bool Node::ActiveInHierarchy() const {
    for (const Node* n = this; n != nullptr; n = n->parent_)
        if (!n->active_) return false;
    return true;
}

void Node::SetActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    // Components of a subtree that becomes active for the first time wake now.
    if (active && engine_ != nullptr && ActiveInHierarchy()) engine_->WakeSubtree(*this);
}

Component& Node::AdoptComponent(std::unique_ptr<Component> c) {
    Component& ref = *c;
    c->node_ = this;
    components_.push_back(std::move(c));
    if (engine_ != nullptr) {
        engine_->Register(ref);
        if (ActiveInHierarchy()) engine_->WakeSubtree(*this);
    }
    return ref;
}

void Node::Stretch() {
    layout.anchorMin = {0, 0};
    layout.anchorMax = {1, 1};
    layout.pivot = {0.5f, 0.5f};
    layout.anchoredPosition = {0, 0};
    layout.sizeDelta = {0, 0};
}

void Node::Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot) {
    layout.anchorMin = anchor;
    layout.anchorMax = anchor;
    layout.pivot = pivot;
    layout.anchoredPosition = position;
    layout.sizeDelta = size;
}

Rect Node::RootRect() const {
    // A tree the engine runs spans the screen's view; one being built, the design area.
    if (engine_ == nullptr) return {0, 0, Engine::kDesignWidth, Engine::kDesignHeight};
    const Vec2 view = engine_->ViewSize();
    return {0, 0, view.x, view.y};
}

Rect Node::ParentRect() const {
    if (parent_ == nullptr) return RootRect();
    return parent_->LocalRect();
}

Vec2 Node::Size() const {
    const Rect r = LocalRectIn(ParentRect());
    return {r.w, r.h};
}

Rect Node::LocalRectIn(const Rect& p) const {
    const Vec2 s{p.w * (layout.anchorMax.x - layout.anchorMin.x) + layout.sizeDelta.x,
                 p.h * (layout.anchorMax.y - layout.anchorMin.y) + layout.sizeDelta.y};
    return {-s.x * layout.pivot.x, -s.y * layout.pivot.y, s.x, s.y};
}

Rect Node::LocalRect() const { return LocalRectIn(ParentRect()); }

Transform2D Node::TransformIn(const Transform2D& parentXf, const Rect& p) const {
    // The pivot sits at the anchors' reference point plus anchoredPosition.
    const Vec2 a0{p.x + p.w * layout.anchorMin.x, p.y + p.h * layout.anchorMin.y};
    const Vec2 a1{p.x + p.w * layout.anchorMax.x, p.y + p.h * layout.anchorMax.y};
    const Vec2 pivotPos = a0 + (a1 - a0) * layout.pivot + layout.anchoredPosition;
    Transform2D out;
    out.offset = parentXf.Apply(pivotPos);
    out.scale = parentXf.scale * layout.scale;
    return out;
}

Transform2D Node::WorldTransform() const {
    if (parent_ == nullptr) return TransformIn({}, RootRect());
    return TransformIn(parent_->WorldTransform(), parent_->LocalRect());
}

Rect Node::ToWorld(const Transform2D& xf, const Rect& r) {
    const Vec2 a = xf.Apply({r.x, r.y});
    return {a.x, a.y, r.w * xf.scale.x, r.h * xf.scale.y};
}

Rect Node::WorldRect() const { return ToWorld(WorldTransform(), LocalRect()); }

std::unique_ptr<Node> Node::Clone() const {
    CloneMap map;
    auto copy = CloneInto(map);
    copy->RemapAll(map);
    return copy;
}

std::unique_ptr<Node> Node::CloneInto(CloneMap& map) const {
    auto copy = std::make_unique<Node>(name_);
    map.Add(this, copy.get());
    copy->active_ = active_;
    copy->layout = layout;
    for (const auto& c : components_) {
        auto cc = c->Clone();
        map.Add(c.get(), cc.get());
        cc->node_ = copy.get();
        copy->components_.push_back(std::move(cc));
    }
    for (const auto& ch : children_) {
        auto cc = ch->CloneInto(map);
        cc->parent_ = copy.get();
        copy->children_.push_back(std::move(cc));
    }
    return copy;
}

void Node::RemapAll(const CloneMap& map) {
    for (auto& c : components_) c->Remap(map);
    for (auto& ch : children_) ch->RemapAll(map);
}

void Node::AttachEngine(Engine* engine) {
    engine_ = engine;
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (components_[i]->seq_ == 0) engine->Register(*components_[i]);
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->AttachEngine(engine);
}

Engine& Component::GetEngine() const { return *node_->GetEngine(); }

bool Component::IsActiveAndEnabled() const { return enabled && node_ != nullptr && node_->ActiveInHierarchy(); }

}  // namespace platform
