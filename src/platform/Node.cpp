#include "platform/Node.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Group.h"

namespace platform {

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() = default;

Node& Node::AddChild(std::unique_ptr<Node> child) {
    Node& ref = *child;
    child->parent_ = this;
    children_.push_back(std::move(child));
    ref.RefreshActiveInTree();
    if (engine_ != nullptr && ref.engine_ != engine_) {
        ref.AttachEngine(engine_);
        if (ref.ActiveInHierarchy()) engine_->WakeSubtree(ref);
    }
    ref.Touch();
    return ref;
}

Node& Node::CreateChild(std::string name) { return AddChild(std::make_unique<Node>(std::move(name))); }

std::unique_ptr<Node> Node::DetachFromParent() {
    if (parent_ == nullptr) return nullptr;
    auto& siblings = parent_->children_;
    const auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    // What it drew is gone from the picture.
    if (engine_ != nullptr && !Unseen()) engine_->NoteChange();
    parent_ = nullptr;
    RefreshActiveInTree();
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
    Touch();  // now drawn over its siblings
}

Node* Node::Find(std::string_view name) {
    if (name_ == name) return this;
    for (auto& c : children_)
        if (Node* n = c->Find(name)) return n;
    return nullptr;
}

const Node* Node::Find(std::string_view name) const { return const_cast<Node*>(this)->Find(name); }

namespace {
bool Hides(const Node& n) {
    if (!n.ActiveSelf() || n.IsMarkedForDestroy()) return true;
    const auto* g = n.GetComponent<Group>();
    return g != nullptr && g->GetAlpha() <= 0.0f;
}
}  // namespace

bool Node::Unseen() const {
    for (const Node* n = parent_; n != nullptr; n = n->parent_)
        if (Hides(*n)) return true;
    return !MayDraw();
}

bool Node::MayDraw() const {
    if (Hides(*this)) return false;
    for (const auto& c : components_)
        if ((c->Role() == DrawRole::Image || c->Role() == DrawRole::Text) && c->IsEnabled()) return true;
    for (const auto& child : children_)
        if (child->MayDraw()) return true;
    return false;
}

void Node::RefreshActiveInTree() {
    const bool now = active_ && (parent_ == nullptr || parent_->activeInTree_);
    // Unchanged here, unchanged below.
    if (now == activeInTree_) return;
    activeInTree_ = now;
    for (auto& child : children_) child->RefreshActiveInTree();
}

void Node::SetActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    RefreshActiveInTree();
    Touch();
    // Components of a subtree that becomes active for the first time wake now.
    if (active && engine_ != nullptr && ActiveInHierarchy()) engine_->WakeSubtree(*this);
}

Component& Node::AdoptComponent(std::unique_ptr<Component> c) {
    Component& ref = *c;
    c->node_ = this;
    components_.push_back(std::move(c));
    if (ref.Role() != DrawRole::None) Touch();
    if (engine_ != nullptr) {
        engine_->Register(ref);
        if (ActiveInHierarchy()) engine_->WakeSubtree(*this);
    }
    return ref;
}

void Node::Touch() {
    if (engine_ != nullptr) stamp_ = engine_->NoteChange();
}

void Node::SetLayout(const RectLayout& layout) {
    if (layout_ == layout) return;
    layout_ = layout;
    Touch();
}

void Node::SetAnchoredPosition(Vec2 position) {
    if (layout_.anchoredPosition == position) return;
    layout_.anchoredPosition = position;
    Touch();
}

void Node::SetSizeDelta(Vec2 size) {
    if (layout_.sizeDelta == size) return;
    layout_.sizeDelta = size;
    Touch();
}

void Node::SetScale(Vec2 scale) {
    if (layout_.scale == scale) return;
    layout_.scale = scale;
    Touch();
}

void Node::SetPivot(Vec2 pivot) {
    if (layout_.pivot == pivot) return;
    layout_.pivot = pivot;
    Touch();
}

void Node::SetAnchorMin(Vec2 anchor) {
    if (layout_.anchorMin == anchor) return;
    layout_.anchorMin = anchor;
    Touch();
}

void Node::SetAnchorMax(Vec2 anchor) {
    if (layout_.anchorMax == anchor) return;
    layout_.anchorMax = anchor;
    Touch();
}

void Node::Stretch() {
    layout_.anchorMin = {0, 0};
    layout_.anchorMax = {1, 1};
    layout_.pivot = {0.5f, 0.5f};
    layout_.anchoredPosition = {0, 0};
    layout_.sizeDelta = {0, 0};
    Touch();
}

void Node::Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot) {
    layout_.anchorMin = anchor;
    layout_.anchorMax = anchor;
    layout_.pivot = pivot;
    layout_.anchoredPosition = position;
    layout_.sizeDelta = size;
    Touch();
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
    const Vec2 s{p.w * (layout_.anchorMax.x - layout_.anchorMin.x) + layout_.sizeDelta.x,
                 p.h * (layout_.anchorMax.y - layout_.anchorMin.y) + layout_.sizeDelta.y};
    return {-s.x * layout_.pivot.x, -s.y * layout_.pivot.y, s.x, s.y};
}

Rect Node::LocalRect() const { return LocalRectIn(ParentRect()); }

Transform2D Node::TransformIn(const Transform2D& parentXf, const Rect& p) const {
    // The pivot sits at the anchors' reference point plus anchoredPosition.
    const Vec2 a0{p.x + p.w * layout_.anchorMin.x, p.y + p.h * layout_.anchorMin.y};
    const Vec2 a1{p.x + p.w * layout_.anchorMax.x, p.y + p.h * layout_.anchorMax.y};
    const Vec2 pivotPos = a0 + (a1 - a0) * layout_.pivot + layout_.anchoredPosition;
    Transform2D out;
    out.offset = parentXf.Apply(pivotPos);
    out.scale = parentXf.scale * layout_.scale;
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
    auto copy = CloneInto(map, true);  // detached: its own root
    copy->RemapAll(map);
    return copy;
}

std::unique_ptr<Node> Node::CloneInto(CloneMap& map, bool parentActive) const {
    auto copy = std::make_unique<Node>(name_);
    map.Add(this, copy.get());
    copy->active_ = active_;
    copy->activeInTree_ = active_ && parentActive;
    copy->layout_ = layout_;
    for (const auto& c : components_) {
        auto cc = c->Clone();
        map.Add(c.get(), cc.get());
        cc->node_ = copy.get();
        copy->components_.push_back(std::move(cc));
    }
    for (const auto& ch : children_) {
        auto cc = ch->CloneInto(map, copy->activeInTree_);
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

bool Component::IsActiveAndEnabled() const { return enabled_ && node_ != nullptr && node_->ActiveInHierarchy(); }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (role_ != DrawRole::None) NoteDrawChange();
}

void Component::NoteDrawChange() const {
    if (node_ != nullptr) node_->Touch();
}

}  // namespace platform
