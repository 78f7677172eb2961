#include "platform/Engine.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/Button.h"
#include "platform/Group.h"
#include "platform/Image.h"

namespace platform {

Engine* Engine::instance = nullptr;

Engine& TheEngine() { return *Engine::instance; }

Engine::Engine(Services services) : s_(std::move(services)), random_(s_.seed) {
    instance = this;
    sceneRoot_ = std::make_unique<Node>();
    persistentRoot_ = std::make_unique<Node>();
    for (Node* root : {sceneRoot_.get(), persistentRoot_.get()}) {
        root->Stretch();
        root->AttachEngine(this);
    }
    // What the Java side sends (from any thread) waits in the inbox for the next frame.
    if (s_.java) s_.java->SetMessageSink([this](std::string object, std::string method, std::string text) {
        PostMessage(object, method, text);
    });
}

Engine::~Engine() {
    // Cut first: once this returns no Java thread is inside the sink, and none
    // will enter it while the rest of the engine goes.
    if (s_.java) s_.java->SetMessageSink(nullptr);
    for (Node* root : {sceneRoot_.get(), persistentRoot_.get()}) {
        for (auto& child : root->children_) DestroySubtreeNow(*child);
        root->children_.clear();
    }
    FlushPrefs();
    if (instance == this) instance = nullptr;
}

bool Engine::FlushPrefs() {
    Prefs& prefs = *s_.prefs;
    if (!prefs.Unsaved()) return true;
    flushTried_ = prefs.Generation();
    return prefs.Save();
}

void Engine::SetScreenSize(Vec2 pixels) {
    if (pixels.x <= 0.0f || pixels.y <= 0.0f) return;
    screen_ = pixels;
    view_ = FitView(pixels);
}

Vec2 Engine::FitView(Vec2 pixels) {
    if (pixels.x <= 0.0f || pixels.y <= 0.0f) return {kDesignWidth, kDesignHeight};
    const float aspect = pixels.y / pixels.x;
    if (aspect >= kDesignHeight / kDesignWidth) return {kDesignWidth, kDesignWidth * aspect};
    return {kDesignHeight / aspect, kDesignHeight};
}

double Engine::LocalWallSeconds() const {
    const double wall = s_.clock->WallSeconds();
    // The offset is the zone's for a whole second: asked again only when the second changes
    // (the falling piece asks several times a frame, and localtime_r is most of the cost).
    const auto second = static_cast<std::time_t>(wall);
    if (!offsetKnown_ || second != offsetSecond_) {
        offsetSecond_ = second;
        offset_ = LocalOffsetSeconds(wall);
        offsetKnown_ = true;
    }
    return wall + offset_;
}

// ---- scenes ----

void Engine::RegisterScene(int index, SceneBuilder builder) { scenes_[index] = std::move(builder); }

void Engine::LoadScene(int index) { pendingScene_ = index; }

void Engine::RequestSceneChange(const SceneChange& change) {
    if (change.transition != SceneTransition::Cut) {
        const auto it = transitions_.find(change.transition);
        if (it != transitions_.end() && it->second.owner.Alive()) {
            it->second.player->Play(change);
            return;
        }
        // A button asking for a curtain on a screen without one still changes the scene.
        log().Write("no screen fader: loading scene " + std::to_string(change.scene) + " directly");
    }
    LoadScene(change.scene);
}

void Engine::SetTransitionPlayer(SceneTransition kind, const Component& owner, SceneTransitionPlayer& player) {
    transitions_[kind] = {owner.Handle(), &player};
}

void Engine::ClearTransitionPlayer(const SceneTransitionPlayer& player) {
    for (auto it = transitions_.begin(); it != transitions_.end();) {
        if (it->second.player == &player)
            it = transitions_.erase(it);
        else
            ++it;
    }
}

void Engine::DontDestroyOnLoad(Node& node) {
    if (node.Parent() != persistentRoot_.get()) node.SetParent(*persistentRoot_);
}

void Engine::ApplySceneLoad() {
    if (pendingScene_ < 0) return;
    const int index = pendingScene_;
    pendingScene_ = -1;
    const auto it = scenes_.find(index);
    if (it == scenes_.end()) {
        log().Write("scene " + std::to_string(index) + " is not registered");
        return;
    }
    for (auto& child : sceneRoot_->children_) DestroySubtreeNow(*child);
    sceneRoot_->children_.clear();
    NoteChange();  // the old scene is gone from the picture

    // The builder wires every field before any component wakes.
    building_ = true;
    it->second(*this, *sceneRoot_);
    building_ = false;
    currentScene_ = index;
    WakeSubtree(*sceneRoot_);

    onSceneLoaded.Invoke(index);
}

// ---- objects ----

Node& Engine::Instantiate(const Node& original, Node* parent) {
    auto copy = original.Clone();
    Node& target = parent != nullptr ? *parent : *sceneRoot_;
    return target.AddChild(std::move(copy));
}

void Engine::Destroy(Node& node) {
    if (node.markedForDestroy_ || &node == sceneRoot_.get() || &node == persistentRoot_.get()) return;
    if (!node.Unseen()) node.Touch();  // no longer drawn
    node.markedForDestroy_ = true;
    toDestroy_.push_back(&node);
}

Node* Engine::FindNode(const std::string& name) {
    for (Node* root : {sceneRoot_.get(), persistentRoot_.get()})
        for (auto& child : root->children_)
            if (Node* n = child->Find(name)) return n;
    return nullptr;
}

void Engine::Register(Component& c) {
    c.seq_ = nextSeq_++;
    c.slot_ = live_.size();
    live_.push_back(&c);
    if (c.ticks_) {
        c.tickSlot_ = ticking_.size();
        ticking_.push_back(&c);
    }
}

void Engine::WakeSubtree(Node& node) {
    if (building_ || !node.active_) return;
    for (std::size_t i = 0; i < node.components_.size(); ++i) {
        Component& c = *node.components_[i];
        if (c.seq_ != 0 && !c.awoken_ && !c.declined_ && !c.destroyed_) {
            // A service copy that gives way never wakes, starts, updates or sees OnDestroy.
            if (!c.EnlistService()) {
                c.declined_ = true;
                continue;
            }
            c.awoken_ = true;
            const auto at = std::upper_bound(waiting_.begin(), waiting_.end(), c.seq_,
                                             [](unsigned long long seq, const Component* w) { return seq < w->seq_; });
            waiting_.insert(at, &c);
            c.Awake();
        }
    }
    // A child may move elsewhere as it wakes (a persistent object leaving its
    // scene): walk the children as they were, and only those still here.
    std::vector<Node*> children;
    children.reserve(node.children_.size());
    for (const auto& child : node.children_) children.push_back(child.get());
    for (Node* child : children)
        if (child->parent_ == &node) WakeSubtree(*child);
}

void Engine::DestroySubtreeNow(Node& node) {
    for (auto& cp : node.components_) {
        Component& c = *cp;
        if (c.destroyed_) continue;
        c.destroyed_ = true;
        if (c.awoken_ && !c.started_) std::erase(waiting_, &c);
        if (c.awoken_) c.OnDestroy();
        c.DischargeService();
        c.Invalidate();
        CancelAll(c);
        if (c.seq_ != 0 && c.slot_ < live_.size() && live_[c.slot_] == &c) {
            live_[c.slot_] = nullptr;
            holes_ = true;
        }
        if (c.seq_ != 0 && c.tickSlot_ < ticking_.size() && ticking_[c.tickSlot_] == &c)
            ticking_[c.tickSlot_] = nullptr;
    }
    for (auto& child : node.children_) DestroySubtreeNow(*child);
    if (node.markedForDestroy_)
        toDestroy_.erase(std::remove(toDestroy_.begin(), toDestroy_.end(), &node), toDestroy_.end());
    std::erase_if(presses_, [&node](const Press& p) { return p.node == &node; });
}

void Engine::DestroyMarked() {
    while (!toDestroy_.empty()) {
        auto batch = toDestroy_;
        for (Node* n : batch) {
            // Already gone with a marked ancestor (checked before touching n).
            if (std::find(toDestroy_.begin(), toDestroy_.end(), n) == toDestroy_.end()) continue;
            // A marked ancestor takes its marked descendants with it.
            bool ancestorMarked = false;
            for (Node* p = n->parent_; p != nullptr; p = p->parent_)
                if (p->markedForDestroy_) ancestorMarked = true;
            if (ancestorMarked) continue;
            DestroySubtreeNow(*n);
            toDestroy_.erase(std::remove(toDestroy_.begin(), toDestroy_.end(), n), toDestroy_.end());
            n->DetachFromParent();  // deletes it
        }
        // Marked nodes whose marked ancestor was already removed are gone with it.
        toDestroy_.erase(
            std::remove_if(toDestroy_.begin(), toDestroy_.end(),
                           [&](Node* n) { return std::find(batch.begin(), batch.end(), n) != batch.end(); }),
            toDestroy_.end());
    }
    // Compact the live lists, when something has left them.
    if (!holes_) return;
    holes_ = false;
    std::size_t w = 0;
    for (std::size_t r = 0; r < live_.size(); ++r) {
        if (live_[r] == nullptr) continue;
        live_[r]->slot_ = w;
        live_[w++] = live_[r];
    }
    live_.resize(w);
    w = 0;
    for (std::size_t r = 0; r < ticking_.size(); ++r) {
        if (ticking_[r] == nullptr) continue;
        ticking_[r]->tickSlot_ = w;
        ticking_[w++] = ticking_[r];
    }
    ticking_.resize(w);
}

// ---- the frame ----

template <class F>
void Engine::ForEachLive(F&& f) {
    // Only components with frame hooks: the others' Update and FixedUpdate do nothing.
    const std::size_t n = ticking_.size();
    for (std::size_t i = 0; i < n && i < ticking_.size(); ++i) {
        Component* c = ticking_[i];
        // IsActiveAndEnabled, read in place: this runs for every ticking component twice a frame.
        if (c == nullptr || c->destroyed_ || !c->started_ || !c->enabled_ || c->node_ == nullptr ||
            !c->node_->activeInTree_)
            continue;
        f(*c);
    }
}

void Engine::Step(double dt) {
    s_.clock->Advance(dt);
    time_.unscaledDeltaTime = static_cast<float>(dt);
    time_.deltaTime = static_cast<float>(dt * time_.timeScale);
    time_.unscaledTime += dt;
    time_.time += dt * time_.timeScale;
    ++time_.frameCount;

    input_.BeginFrame();
    s_.web->Poll();
    DeliverPostedMessages();
    ApplySceneLoad();
    StartPending();
    // Touches reach controls after new objects have started, as keys do.
    RouteFramePointer();
    RunFixedSteps();
    // Keys go to their handlers just before the frame's Update pass, where they used to be read.
    RouteFrameKeys();
    RunUpdates();
    RunDueTasks();
    DestroyMarked();
    // Whatever this frame stored reaches the device now, so a process killed
    // on the next frame keeps it; a failed write is tried again on the next change.
    if (s_.prefs->Unsaved() && s_.prefs->Generation() != flushTried_) FlushPrefs();
}

void Engine::StartPending() {
    // In creation order, like a walk of the live list: one woken by a Start
    // later in that order starts in this pass, one earlier waits for the next frame.
    unsigned long long after = 0;
    while (true) {
        const auto it = std::upper_bound(waiting_.begin(), waiting_.end(), after,
                                         [](unsigned long long seq, const Component* w) { return seq < w->seq_; });
        if (it == waiting_.end()) return;
        Component* c = *it;
        after = c->seq_;
        if (!c->IsActiveAndEnabled()) continue;  // stays waiting until it is switched on
        waiting_.erase(it);
        c->started_ = true;
        c->Start();
    }
}

void Engine::RunFixedSteps() {
    fixedAccumulator_ += time_.deltaTime;
    const float frameDelta = time_.deltaTime;
    time_.inFixedStep = true;
    time_.deltaTime = time_.fixedDeltaTime;
    while (fixedAccumulator_ + 1e-7 >= time_.fixedDeltaTime) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        ForEachLive([](Component& c) { c.FixedUpdate(); });
    }
    time_.inFixedStep = false;
    time_.deltaTime = frameDelta;
}

void Engine::RunUpdates() {
    ForEachLive([](Component& c) { c.Update(); });
}

void Engine::SetPaused(bool paused) {
    const std::size_t n = live_.size();
    for (std::size_t i = 0; i < n && i < live_.size(); ++i) {
        Component* c = live_[i];
        if (c != nullptr && c->awoken_ && !c->destroyed_) c->OnApplicationPause(paused);
    }
    // A phone often kills an app in the background without another word.
    if (paused) FlushPrefs();
}

void Engine::SendMessage(const std::string& objectName, const std::string& method, const std::string& arg) {
    Node* node = FindNode(objectName);
    if (node == nullptr) {
        log().Write("message for unknown object " + objectName);
        return;
    }
    for (std::size_t i = 0; i < node->components_.size(); ++i) node->components_[i]->OnMessage(method, arg);
}

void Engine::PostMessage(const std::string& objectName, const std::string& method, const std::string& arg) {
    const std::lock_guard lock(inboxMutex_);
    inbox_.push_back({objectName, method, arg});
}

void Engine::DeliverPostedMessages() {
    std::vector<PostedMessage> posted;
    {
        const std::lock_guard lock(inboxMutex_);
        posted.swap(inbox_);
    }
    // Delivered with no lock held: a receiver may post again (that waits for the next frame).
    for (const PostedMessage& m : posted) SendMessage(m.objectName, m.method, m.arg);
}

// ---- delayed tasks ----

TaskId Engine::Schedule(Component& owner, double delay, std::function<void()> task, bool unscaled) {
    const double now = unscaled ? time_.unscaledTime : time_.time;
    const TaskId id = nextTask_++;
    tasks_.push_back(Task{id, &owner, now + std::max(0.0, delay), unscaled, time_.frameCount, std::move(task)});
    return id;
}

void Engine::Cancel(TaskId id) {
    tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), [id](const Task& t) { return t.id == id; }),
                 tasks_.end());
}

void Engine::CancelAll(const Component& owner) {
    tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), [&owner](const Task& t) { return t.owner == &owner; }),
                 tasks_.end());
}

bool Engine::IsScheduled(TaskId id) const {
    return std::any_of(tasks_.begin(), tasks_.end(), [id](const Task& t) { return t.id == id; });
}

void Engine::RunDueTasks() {
    constexpr double kEpsilon = 1e-6;
    std::vector<TaskId> due;
    for (const Task& t : tasks_) {
        const double now = t.unscaled ? time_.unscaledTime : time_.time;
        if (t.startFrame < time_.frameCount && now + kEpsilon >= t.due) due.push_back(t.id);
    }
    for (TaskId id : due) {
        const auto it = std::find_if(tasks_.begin(), tasks_.end(), [id](const Task& t) { return t.id == id; });
        if (it == tasks_.end()) continue;  // cancelled by an earlier task
        auto fn = std::move(it->fn);
        tasks_.erase(it);
        fn();
    }
}

// ---- pointer and hit test ----

namespace {

bool TakesHits(const Node& n) {
    if (const auto* img = n.GetComponent<Image>(); img != nullptr && img->raycastTarget) return true;
    return n.GetComponent<Button>() != nullptr || n.GetComponent<Toggle>() != nullptr;
}

Node* HitIn(Node& node, Vec2 p, Rect clip) {
    if (!node.ActiveSelf() || node.IsMarkedForDestroy()) return nullptr;
    if (const auto* g = node.GetComponent<Group>(); g != nullptr && !g->blocksRaycasts) return nullptr;
    const Rect r = node.WorldRect();
    if (node.GetComponent<ClipRegion>() != nullptr) clip = clip.Intersect(r);
    const auto& kids = node.Children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (Node* hit = HitIn(**it, p, clip)) return hit;
    if (TakesHits(node) && r.Contains(p) && clip.Contains(p)) return &node;
    return nullptr;
}

bool Interactable(const Node& n) {
    for (const Node* p = &n; p != nullptr; p = p->Parent())
        if (const auto* g = p->GetComponent<Group>(); g != nullptr && !g->interactable) return false;
    return true;
}

}  // namespace

Node* Engine::RayCast(Vec2 designPoint) {
    const Rect everything{-1e6f, -1e6f, 2e6f, 2e6f};
    for (Node* root : {persistentRoot_.get(), sceneRoot_.get()}) {
        const auto& kids = root->children_;
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            if (Node* hit = HitIn(**it, designPoint, everything)) return hit;
    }
    return nullptr;
}

void Engine::RouteFrameKeys() {
    KeyEdges keys = KeyEdges::From(input_);
    if (!keys.Empty()) inputStack_.OfferKeys(keys);
}

void Engine::RouteFramePointer() {
    for (const PointerEvent& ev : input_.PointerEvents()) {
        Node* hit = RayCast(ev.position);
        const auto held = std::find_if(presses_.begin(), presses_.end(),
                                       [&ev](const Press& p) { return p.pointer == ev.id; });
        if (!ev.down) {
            if (held != presses_.end()) EndPress(held, hit);
            continue;
        }
        // A pointer that goes down again lost its release on the way: what it held lets go, with no click.
        if (held != presses_.end()) EndPress(held, nullptr);
        // Something covering the place (a dialog, an offer) keeps the touch from what lies beneath.
        if (inputStack_.OfferPointerDown(hit) == PointerVerdict::Swallow) continue;
        for (Node* n = hit; n != nullptr; n = n->Parent()) {
            auto* b = n->GetComponent<Button>();
            auto* t = n->GetComponent<Toggle>();
            if (b == nullptr && t == nullptr) continue;
            if (!Interactable(*n) || (b != nullptr && !b->interactable) || (t != nullptr && !t->interactable))
                break;
            // A control another finger holds stays that finger's: a second finger on it does nothing.
            if (std::any_of(presses_.begin(), presses_.end(), [n](const Press& p) { return p.node == n; })) break;
            presses_.push_back({ev.id, n, b});
            if (b != nullptr) b->Press();
            break;
        }
        onPointerDown.Invoke(hit);
    }
}

void Engine::EndPress(std::vector<Press>::iterator press, Node* hit) {
    const Press p = *press;
    presses_.erase(press);
    bool over = false;
    for (Node* n = hit; n != nullptr; n = n->Parent())
        if (n == p.node) over = true;
    if (p.button != nullptr) {
        p.button->Release(over);
    } else if (auto* t = p.node->GetComponent<Toggle>(); t != nullptr && over) {
        t->SetIsOn(!t->isOn);
    }
}

// ---- inspection ----

void Engine::AddInspector(Inspector inspector) {
    std::erase_if(inspectors_, [](const Inspector& i) { return !i.view; });
    inspectors_.push_back(std::move(inspector));
}

void Engine::AddInspector(Component& owner, const std::string& section, std::function<nlohmann::json()> view) {
    AddInspector({section, {owner, [view = std::move(view)](nlohmann::json& out) { out = view(); }}});
}

void Engine::AddInspector(const std::string& section, std::function<nlohmann::json()> view) {
    using View = OwnedCallback<void(nlohmann::json&)>;
    AddInspector({section, View::Unowned([view = std::move(view)](nlohmann::json& out) { out = view(); })});
}

nlohmann::json Engine::Inspect() const {
    nlohmann::json out = nlohmann::json::object();
    for (const Inspector& inspector : inspectors_)
        if (inspector.view) inspector.view(out[inspector.section]);
    return out;
}

}  // namespace platform
