/*
 * Offers a frame's key edges and pointer presses to the registered handlers from the top down,
 * until no edge is left or a handler answers a press with something other than Pass. Push adds an
 * entry to a book shared with the registration it returns, which takes the entry off again by its
 * sequence number. Both offers walk a sorted copy and look each entry up anew, so handlers may
 * change the stack meanwhile. The functions at the end compare nodes by drawing order, to decide
 * what a cover lets through.
 */
#include "platform/InputStack.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Node.h"

namespace platform {

// ---- KeyEdges ----

KeyEdges KeyEdges::From(const Input& input) {
    // A copy to be used up: an edge taken from it still shows in Input's own getters.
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
    // Both are taken before the test; a short-circuiting || on the calls would leave the second
    // key's edge for handlers further down.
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

struct InputEntry {
    ComponentHandle owner;
    InputHandler* handler;
    InputLayer layer;
    unsigned long long seq;
};

// The stack's entries, shared with the registrations that take them off.
struct InputBook {
    std::vector<InputEntry> entries;
    unsigned long long nextSeq = 1;

    void Erase(unsigned long long seq) {
        std::erase_if(entries, [seq](const InputEntry& e) { return e.seq == seq; });
    }
    const InputEntry* Find(unsigned long long seq) const {
        const auto it = std::find_if(entries.begin(), entries.end(), [seq](const InputEntry& e) { return e.seq == seq; });
        return it == entries.end() ? nullptr : &*it;
    }
};

namespace {

bool Receives(const InputEntry& e) {
    const Component* owner = e.owner.Get();
    // A disabled owner only pauses its entry, which keeps its place and is offered input again
    // once the owner is active.
    if (owner == nullptr || !owner->IsActiveAndEnabled()) return false;
    // A handler on its way out (its node or one above it marked for destruction) takes nothing more.
    for (const Node* n = &owner->GetNode(); n != nullptr; n = n->Parent())
        if (n->IsMarkedForDestroy()) return false;
    return true;
}

// The entries whose owner lives, top first.
std::vector<InputEntry> TopFirst(const InputBook& book) {
    std::vector<InputEntry> order;
    for (const InputEntry& e : book.entries)
        if (e.owner.Alive()) order.push_back(e);
    // Higher layer first, then the latest push: with entries 1 and 3 in a lower layer and 2 in a
    // higher one, the order is 2, 3, 1.
    std::stable_sort(order.begin(), order.end(), [](const InputEntry& a, const InputEntry& b) {
        if (a.layer != b.layer) return a.layer > b.layer;
        return a.seq > b.seq;
    });
    return order;
}

}  // namespace

InputRegistration::InputRegistration(InputRegistration&& other) noexcept
    : book_(std::move(other.book_)), seq_(other.seq_) {
    // The number was copied, so the source must let go of the book, or its Reset would take off
    // the entry that moved here.
    other.book_.reset();
}

InputRegistration& InputRegistration::operator=(InputRegistration&& other) noexcept {
    if (this != &other) {
        Reset();
        book_ = std::move(other.book_);
        seq_ = other.seq_;
        other.book_.reset();
    }
    return *this;
}

void InputRegistration::Reset() {
    // Does nothing when the book is gone or the number is no longer in it, as after the same
    // handler was pushed again.
    if (const auto book = book_.lock()) book->Erase(seq_);
    book_.reset();
}

bool InputRegistration::Registered() const {
    const auto book = book_.lock();
    return book != nullptr && book->Find(seq_) != nullptr;
}

InputStack::InputStack() : book_(std::make_shared<InputBook>()) {}

InputRegistration InputStack::Push(const Component& owner, InputHandler& handler, InputLayer layer) {
    // A handler has at most one entry: pushing it again moves it to the top of the given layer
    // under a new number, which the older registration doesn't match. Entries of dead owners are
    // swept out here too.
    std::erase_if(book_->entries, [&](const InputEntry& e) { return e.handler == &handler || !e.owner.Alive(); });
    const unsigned long long seq = book_->nextSeq++;
    book_->entries.push_back({owner.Handle(), &handler, layer, seq});
    return InputRegistration(book_, seq);
}

bool InputStack::Holds(const InputHandler& handler) const {
    return std::any_of(book_->entries.begin(), book_->entries.end(),
                       [&](const InputEntry& e) { return e.handler == &handler; });
}

// An entry stays while its registration lives, but one whose owner is gone is
// never offered: its handler may be gone too. Each handler is looked up again
// before it is offered, since one above may have taken it off, pushed it
// again or destroyed it in this very offer.
void InputStack::OfferKeys(KeyEdges& keys) {
    // This share keeps the book alive through the loop, even if a handler brings down the stack
    // itself.
    const std::shared_ptr<InputBook> book = book_;
    for (const InputEntry& e : TopFirst(*book)) {
        if (keys.Empty()) return;
        const InputEntry* live = book->Find(e.seq);
        if (live == nullptr || !Receives(*live)) continue;
        // The handler may change the entries that live points into, so live must not be used after
        // this call.
        live->handler->OnKeys(keys);
    }
}

PointerVerdict InputStack::OfferPointerDown(const Node* hit) {
    const std::shared_ptr<InputBook> book = book_;
    for (const InputEntry& e : TopFirst(*book)) {
        const InputEntry* live = book->Find(e.seq);
        if (live == nullptr || !Receives(*live)) continue;
        const PointerVerdict verdict = live->handler->OnPointerDown(hit);
        if (verdict != PointerVerdict::Pass) return verdict;
    }
    return PointerVerdict::Pass;
}

std::vector<const InputHandler*> InputStack::Order() const {
    std::vector<const InputHandler*> out;
    for (const InputEntry& e : TopFirst(*book_))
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
        // False both ways round when either tree is neither of the engine's two roots, so such
        // nodes have no order.
        return engine != nullptr && pa.front() == &engine->PersistentRoot() && pb.front() == &engine->SceneRoot();
    }
    // Finds where the paths part: for root/A/x and root/B that is A against B, and the higher
    // sibling index counts as above, however deep x lies.
    std::size_t i = 0;
    while (i < pa.size() && i < pb.size() && pa[i] == pb[i]) ++i;
    if (i == pa.size()) return false;  // a is b or one of its ancestors: beneath or level
    if (i == pb.size()) return true;   // a is inside b: drawn over it
    return pa[i]->SiblingIndex() > pb[i]->SiblingIndex();
}

// A hit on scope or inside it is delivered, and one drawn above scope passes on. The rest is
// swallowed: a press on no node, on something beneath, or on an ancestor of scope.
PointerVerdict CoverBeneath(const Node& scope, const Node* hit) {
    if (hit == nullptr) return PointerVerdict::Swallow;
    for (const Node* n = hit; n != nullptr; n = n->Parent())
        if (n == &scope) return PointerVerdict::Deliver;
    return DrawnAbove(*hit, scope) ? PointerVerdict::Pass : PointerVerdict::Swallow;
}

}  // namespace platform
