#pragma once

// A display object: a named node of the 2D UI tree with an anchored rectangle,
// an active flag, children and components. Owns its children and components.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

class Engine;

// Anchored placement inside the parent's rectangle (y grows upward).
struct RectLayout {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f, 0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};
    Vec2 scale{1.0f, 1.0f};
    constexpr bool operator==(const RectLayout&) const = default;
};

// Maps a node's local space (origin at its pivot) to design space.
struct Transform2D {
    Vec2 offset{0, 0};
    Vec2 scale{1, 1};
    Vec2 Apply(Vec2 p) const { return offset + p * scale; }
};

class Node {
public:
    explicit Node(std::string name = {});
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Hierarchy. Adding a child hands it to this node; attaching to a tree the
    // engine runs registers its components (and wakes the active ones).
    Node* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }
    Node& AddChild(std::unique_ptr<Node> child);
    Node& CreateChild(std::string name);
    std::unique_ptr<Node> DetachFromParent();
    void SetParent(Node& newParent);
    int SiblingIndex() const;
    void SetAsLastSibling();
    // Depth-first search of this subtree (this node included) by name.
    Node* Find(std::string_view name);
    const Node* Find(std::string_view name) const;

    bool ActiveSelf() const { return active_; }
    // Kept up to date by SetActive and by moves in the tree, so the frame's
    // passes ask it of every component without climbing the ancestors.
    bool ActiveInHierarchy() const { return activeInTree_; }
    void SetActive(bool active);

    // Components.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        c->ticks_ = HasFrameHooks<T>();
        AdoptComponent(std::move(c));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = true) const {
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& ch : children_) {
            if (!includeInactive && !ch->active_) continue;
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (const auto& ch : children_) ch->GetComponentsInChildren(out);
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    Component& AdoptComponent(std::unique_ptr<Component> c);

    // Layout. Every change goes through a setter, so the picture knows what moved.
    const RectLayout& Layout() const { return layout_; }
    void SetLayout(const RectLayout& layout);
    void SetAnchoredPosition(Vec2 position);
    void SetSizeDelta(Vec2 size);
    void SetScale(Vec2 scale);
    void SetPivot(Vec2 pivot);
    void SetAnchorMin(Vec2 anchor);
    void SetAnchorMax(Vec2 anchor);
    // Fills the parent's rectangle.
    void Stretch();
    // Anchors and pivot at one point of the parent (0..1 each axis), at a given position and size.
    void Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f});
    Vec2 Size() const;  // own rectangle's size, in local units
    Rect LocalRect() const;  // own rectangle in its local space (origin at the pivot)
    Transform2D WorldTransform() const;
    Rect WorldRect() const;  // design coordinates
    // The same from the parent's transform and local rectangle, for walks that
    // hand them down instead of climbing the ancestors for every node.
    Rect LocalRectIn(const Rect& parentLocal) const;
    Transform2D TransformIn(const Transform2D& parentXf, const Rect& parentLocal) const;
    static Rect ToWorld(const Transform2D& xf, const Rect& local);
    // The rectangle a root spans: the screen's view in a running engine.
    Rect RootRect() const;

    // A deep copy of this subtree, detached, with components copied and remapped.
    std::unique_ptr<Node> Clone() const;

    Engine* GetEngine() const { return engine_; }
    bool IsMarkedForDestroy() const { return markedForDestroy_; }

    // Notes that what this node (and so its subtree) shows has changed: its
    // setters and its components' call it, and the display list reads it.
    void Touch();
    // The engine's change count when this node last changed (0: before it ran in one).
    std::uint64_t ChangeStamp() const { return stamp_; }

private:
    friend class Engine;
    friend struct ListWalk;
    void AttachEngine(Engine* engine);
    std::unique_ptr<Node> CloneInto(CloneMap& map, bool parentActive) const;
    // Sets activeInTree_ from active_ and the parent's, and again below while it changes.
    void RefreshActiveInTree();
    void RemapAll(const CloneMap& map);
    Rect ParentRect() const;
    // Nothing of this subtree is in the picture now: it or an ancestor is switched
    // off, marked for destroying or under a group at no opacity, or nothing under
    // it has a picture or text to draw. Taking it away then changes nothing shown
    // (what hid it was counted when it happened).
    bool Unseen() const;
    bool MayDraw() const;  // the subtree alone, its ancestors aside

    std::string name_;
    Node* parent_ = nullptr;
    Engine* engine_ = nullptr;
    bool active_ = true;
    bool activeInTree_ = true;  // active_ here and on every ancestor
    bool markedForDestroy_ = false;
    RectLayout layout_;
    std::uint64_t stamp_ = 0;
    // Where this node's commands stood in a retained list's last build.
    std::uint32_t listId_ = 0;
    std::uint32_t listBuild_ = 0;
    std::int32_t listIndex_ = -1;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace platform
