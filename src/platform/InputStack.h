#pragma once

// Who gets this frame's key and touch edges: a stack of handlers, offered the
// edges top first (the dialogs, then an offer or panel, then the screen). A
// handler that takes an edge consumes it, so nothing beneath sees it; a
// handler only takes what it acts on or what it covers.
//
// Releases are not offered: a touch that went up ends the press of the control
// that took it going down, whatever has come on top in between, so a held
// control is never left pressed.

#include <array>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Input.h"

namespace platform {

class Node;

// Higher layers are offered input first; within a layer the newest entry is on top.
enum class InputLayer { Screen = 0, Offer = 1, Dialog = 2 };

// This frame's key edges as a handler sees them: those no handler above has taken.
class KeyEdges {
public:
    KeyEdges() = default;
    // The frame's edges as the input took them.
    static KeyEdges From(const Input& input);

    // The key went down (up) this frame and no handler above took that edge;
    // it is taken now.
    bool TakeDown(Key k);
    bool TakeUp(Key k);
    // Either of two keys (both edges are taken).
    bool TakeDown(Key a, Key b);
    bool TakeUp(Key a, Key b);
    // A modal layer: takes every edge but those of `through`.
    void TakeAllBut(std::initializer_list<Key> through);
    void TakeAllBut(const std::vector<Key>& through);

    bool Down(Key k) const { return down_[Index(k)]; }
    bool Up(Key k) const { return up_[Index(k)]; }
    bool Empty() const;

    // For building edges by hand (the backends do it through Input).
    void SetDown(Key k) { down_[Index(k)] = true; }
    void SetUp(Key k) { up_[Index(k)] = true; }

private:
    static constexpr std::size_t kCount = static_cast<std::size_t>(Key::Count);
    static std::size_t Index(Key k) { return static_cast<std::size_t>(k); }
    std::array<bool, kCount> down_{};
    std::array<bool, kCount> up_{};
};

// What a handler does with a touch going down.
enum class PointerVerdict {
    Pass,     // not its business: offered to the handler beneath
    Deliver,  // its own: the control under the touch gets it, nothing beneath is asked
    Swallow,  // covered by it: no control gets it
};

class InputHandler {
public:
    virtual ~InputHandler() = default;
    // Take the edges this handler acts on from `keys`.
    virtual void OnKeys(KeyEdges& /*keys*/) {}
    // A touch went down over `hit`: the topmost node drawn there that takes
    // touches (null for none).
    virtual PointerVerdict OnPointerDown(const Node* /*hit*/) { return PointerVerdict::Pass; }
};

struct InputBook;

// A handler's place on the stack: it stays there while this lives, and is
// taken off when it goes (or at Reset). Kept as a member of the handler or
// of its owner, so it drops with them and nobody removes a handler by hand.
class InputRegistration {
public:
    InputRegistration() = default;
    InputRegistration(InputRegistration&& other) noexcept;
    InputRegistration& operator=(InputRegistration&& other) noexcept;
    // A copy (a template component's, copied with it) is on no stack: the copy
    // pushes its own handler when it wakes.
    InputRegistration(const InputRegistration&) {}
    InputRegistration& operator=(const InputRegistration&) = delete;
    ~InputRegistration() { Reset(); }

    void Reset();
    // Still on the stack (a later push of the same handler replaces it).
    bool Registered() const;

private:
    friend class InputStack;
    InputRegistration(std::weak_ptr<InputBook> book, unsigned long long seq) : book_(std::move(book)), seq_(seq) {}
    std::weak_ptr<InputBook> book_;  // the stack may go first
    unsigned long long seq_ = 0;
};

class InputStack {
public:
    InputStack();
    InputStack(const InputStack&) = delete;
    InputStack& operator=(const InputStack&) = delete;

    // Puts `handler` on top of `layer` for as long as the returned registration
    // lives. It is offered input while `owner` is active, enabled and not being
    // destroyed, and never once `owner` is gone: `handler` must live until the
    // registration or `owner` goes, whichever is first (usually it is the owner
    // or one of its members). Pushing it again moves it to the top of `layer`.
    [[nodiscard]] InputRegistration Push(const Component& owner, InputHandler& handler, InputLayer layer);
    bool Holds(const InputHandler& handler) const;

    // Offers the edges to each handler, top first. Handlers pushed or taken off
    // meanwhile take effect at once (one taken off is not offered any more).
    void OfferKeys(KeyEdges& keys);
    PointerVerdict OfferPointerDown(const Node* hit);

    // The handlers that would be offered input now, top first.
    std::vector<const InputHandler*> Order() const;

private:
    std::shared_ptr<InputBook> book_;
};

// True when `a` is drawn over `b` (the persistent objects over the scene,
// later siblings over earlier ones, children over their parent), so a touch
// there reaches `a` first.
bool DrawnAbove(const Node& a, const Node& b);

// The verdict of a handler that covers everything beneath `scope`: touches
// inside `scope` are its own, touches on something drawn over it pass, the
// rest (beneath it, or on nothing at all) are swallowed.
PointerVerdict CoverBeneath(const Node& scope, const Node* hit);

}  // namespace platform
