#include "platform/InputStack.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Node.h"

namespace platform {

// ---- KeyEdges ----

KeyEdges KeyEdges::From(const Input& input) {
    KeyEdges edges;
    for (std::size_t i = 0; i < kCount; ++i) {
        const auto k = static_cast<Key>(i);
        edges.down_[i] = input.GetKeyDown(k);
        edges.up_[i] = input.GetKeyUp(k);
    }
    return edges;
}

bool KeyEdges::TakeDown(Key k) {
    const bool was = down_[Index(k)];
    down_[Index(k)] = false;
    return was;
}

bool KeyEdges::TakeUp(Key k) {
    const bool was = up_[Index(k)];
    up_[Index(k)] = false;
    return was;
}

bool KeyEdges::TakeDown(Key a, Key b) {
    const bool first = TakeDown(a);
    const bool second = TakeDown(b);
    return first || second;
}

bool KeyEdges::TakeUp(Key a, Key b) {
    const bool first = TakeUp(a);
    const bool second = TakeUp(b);
    return first || second;
}

void KeyEdges::TakeAllBut(std::initializer_list<Key> through) { TakeAllBut(std::vector<Key>(through)); }

void KeyEdges::TakeAllBut(const std::vector<Key>& through) {
    for (std::size_t i = 0; i < kCount; ++i) {
        if (std::find(through.begin(), through.end(), static_cast<Key>(i)) != through.end()) continue;
        down_[i] = up_[i] = false;
    }
}

bool KeyEdges::Empty() const {
    return std::none_of(down_.begin(), down_.end(), [](bool b) { return b; }) &&
           std::none_of(up_.begin(), up_.end(), [](bool b) { return b; });
}

// ---- InputStack ----

void InputStack::Push(const Component& owner, InputHandler& handler, InputLayer layer) {
    Remove(handler);
    entries_.push_back({owner.Handle(), &handler, layer, nextSeq_++});
}

void InputStack::Remove(const InputHandler& handler) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.handler == &handler; }),
                   entries_.end());
}

bool InputStack::Holds(const InputHandler& handler) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.handler == &handler; });
}

bool InputStack::Receives(const Entry& e) const {
    const Component* owner = e.owner.Get();
    if (owner == nullptr || !owner->IsActiveAndEnabled()) return false;
    // A handler on its way out (its node or one above it marked for destruction) takes nothing more.
    for (const Node* n = &owner->GetNode(); n != nullptr; n = n->Parent())
        if (n->IsMarkedForDestroy()) return false;
    return true;
}

void InputStack::Prune() {
    // Entries whose owner has gone are dropped; their handler may be gone too.
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.owner.Alive(); }),
        entries_.end());
}

std::vector<InputStack::Entry> InputStack::TopFirst() const {
    std::vector<Entry> order;
    for (const Entry& e : entries_)
        if (e.owner.Alive()) order.push_back(e);
    std::stable_sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) {
        if (a.layer != b.layer) return a.layer > b.layer;
        return a.seq > b.seq;
    });
    return order;
}

void InputStack::OfferKeys(KeyEdges& keys) {
    Prune();
    for (const Entry& e : TopFirst()) {
        if (keys.Empty()) return;
        // Removed, re-pushed or destroyed by a handler above in this very offer.
        const auto live = std::find_if(entries_.begin(), entries_.end(),
                                       [&](const Entry& x) { return x.handler == e.handler && x.seq == e.seq; });
        if (live == entries_.end() || !Receives(*live)) continue;
        e.handler->OnKeys(keys);
    }
}

PointerVerdict InputStack::OfferPointerDown(const Node* hit) {
    Prune();
    for (const Entry& e : TopFirst()) {
        const auto live = std::find_if(entries_.begin(), entries_.end(),
                                       [&](const Entry& x) { return x.handler == e.handler && x.seq == e.seq; });
        if (live == entries_.end() || !Receives(*live)) continue;
        const PointerVerdict verdict = e.handler->OnPointerDown(hit);
        if (verdict != PointerVerdict::Pass) return verdict;
    }
    return PointerVerdict::Pass;
}

std::vector<const InputHandler*> InputStack::Order() const {
    std::vector<const InputHandler*> out;
    for (const Entry& e : TopFirst())
        if (Receives(e)) out.push_back(e.handler);
    return out;
}

// ---- drawing order ----

namespace {

std::vector<const Node*> PathFromRoot(const Node& n) {
    std::vector<const Node*> path;
    for (const Node* p = &n; p != nullptr; p = p->Parent()) path.push_back(p);
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace

bool DrawnAbove(const Node& a, const Node& b) {
    const auto pa = PathFromRoot(a);
    const auto pb = PathFromRoot(b);
    if (pa.front() != pb.front()) {
        // Two trees: the persistent objects are drawn over the scene.
        const Engine* engine = Engine::instance;
        return engine != nullptr && pa.front() == &engine->PersistentRoot() && pb.front() == &engine->SceneRoot();
    }
    std::size_t i = 0;
    while (i < pa.size() && i < pb.size() && pa[i] == pb[i]) ++i;
    if (i == pa.size()) return false;  // a is b or one of its ancestors: beneath or level
    if (i == pb.size()) return true;   // a is inside b: drawn over it
    return pa[i]->SiblingIndex() > pb[i]->SiblingIndex();
}

PointerVerdict CoverBeneath(const Node& scope, const Node* hit) {
    if (hit == nullptr) return PointerVerdict::Swallow;
    for (const Node* n = hit; n != nullptr; n = n->Parent())
        if (n == &scope) return PointerVerdict::Deliver;
    return DrawnAbove(*hit, scope) ? PointerVerdict::Pass : PointerVerdict::Swallow;
}

}  // namespace platform
