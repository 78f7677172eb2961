#pragma once

// The engine: services, the scene and persistent trees, and the frame loop.
//
// One frame (Step): poll input edges and web answers; deliver messages posted
// from other threads (PostMessage), in posting order; load a requested scene;
// start new components; route touches to controls and tap listeners; run fixed steps (0.02 s of scaled time each);
// offer the key edges to the input stack; run Update in creation order; run delayed tasks that fell due, in start order;
// destroy marked nodes.

#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Input.h"
#include "platform/InputStack.h"
#include "platform/JavaBridge.h"
#include "platform/Listeners.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Picture.h"
#include "platform/Prefs.h"
#include "platform/ProtectedPrefs.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/SceneChange.h"
#include "platform/TextMeasure.h"
#include "platform/Time.h"
#include "platform/Web.h"

namespace platform {

class Painter;

// Everything the engine needs from the outside world; owned by the engine.
struct Services {
    std::unique_ptr<Log> log;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<Prefs> prefs;
    std::unique_ptr<ProtectedPrefs> protectedPrefs;
    std::unique_ptr<Resources> resources;
    std::unique_ptr<AudioDevice> audio;
    std::unique_ptr<WebClient> web;
    std::unique_ptr<JavaBridge> java;
    std::unique_ptr<Device> device;
    std::uint64_t seed = 0;
};

using TaskId = std::uint64_t;
using SceneBuilder = std::function<void(Engine&, Node& sceneRoot)>;

class Engine {
public:
    // The running engine; set by the constructor, cleared by the destructor.
    static Engine* instance;
    static constexpr float kDesignWidth = 580.0f;
    static constexpr float kDesignHeight = 866.0f;

    explicit Engine(Services services);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Services.
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    // Who gets this frame's key and touch edges (InputStack.h).
    InputStack& inputStack() { return inputStack_; }
    Random& random() { return random_; }
    Log& log() { return *s_.log; }
    Clock& clock() { return *s_.clock; }
    Prefs& prefs() { return *s_.prefs; }
    ProtectedPrefs& protectedPrefs() { return *s_.protectedPrefs; }
    Resources& resources() { return *s_.resources; }
    AudioDevice& audio() { return *s_.audio; }
    WebClient& web() { return *s_.web; }
    JavaBridge& java() { return *s_.java; }
    Device& device() { return *s_.device; }
    PictureCache& pictures() { return pictures_; }
    // Wall clock as local time, seconds since 1970.
    double LocalWallSeconds() const;

    // The screen the game is shown on, in pixels (set by the backend; the
    // design area until then), and the design units it shows: the whole
    // design area, with more height on taller screens or more width on wider
    // ones (FitView). The scene and persistent roots span the view.
    void SetScreenSize(Vec2 pixels);
    Vec2 ScreenSize() const { return screen_; }
    // The screen's edges the system draws over, in pixels (set by the
    // backend: the page's safe-area insets, the desktop's --insets); the
    // layout keeps the game's controls inside them.
    void SetScreenInsets(Insets pixels) { insets_ = pixels; }
    Insets ScreenInsets() const { return insets_; }
    Vec2 ViewSize() const { return view_; }
    static Vec2 FitView(Vec2 pixels);

    // Scenes. LoadScene is a request applied at the start of the next frame,
    // so no handler of the old scene is running when it is torn down.
    void RegisterScene(int index, SceneBuilder builder);
    void LoadScene(int index);
    int CurrentScene() const { return currentScene_; }
    int PendingScene() const { return pendingScene_; }
    Node& SceneRoot() { return *sceneRoot_; }
    const Node& SceneRoot() const { return *sceneRoot_; }
    Node& PersistentRoot() { return *persistentRoot_; }
    const Node& PersistentRoot() const { return *persistentRoot_; }
    // A screen change that carries its transition: handed to the player of that
    // transition when one is set and alive, else loaded directly (logged unless a Cut).
    void RequestSceneChange(const SceneChange& change);
    // `player` plays `kind` from now on, while `owner` lives.
    void SetTransitionPlayer(SceneTransition kind, const Component& owner, SceneTransitionPlayer& player);
    void ClearTransitionPlayer(const SceneTransitionPlayer& player);
    // Moves a node of the scene under the persistent root so it survives loads.
    void DontDestroyOnLoad(Node& node);
    // Raised after every scene load with the new scene's index; a listener
    // lasts as long as its owner (Listeners.h).
    Listeners<int> onSceneLoaded;

    // Objects.
    Node& Instantiate(const Node& original, Node* parent = nullptr);
    void Destroy(Node& node);  // at the end of the frame
    // Search by name: the scene first, then the persistent objects.
    Node* FindNode(const std::string& name);

    // The frame.
    void Step(double dt);
    void SetPaused(bool paused);  // application pause (focus lost / minimised) and return
    // Writes the preference store to the device if it holds anything unsaved
    // (also done at the end of every frame that changed it, on an application
    // pause and when the engine goes); false when the write failed.
    bool FlushPrefs();
    // The game asks to end the application; the window loop stops after this frame.
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    // Main thread only: delivered at once.
    void SendMessage(const std::string& objectName, const std::string& method, const std::string& arg);
    // Any thread (the native SDK calls in on its own): queued, and delivered as
    // SendMessage does at the start of the next frame, on the main thread, in
    // posting order.
    void PostMessage(const std::string& objectName, const std::string& method, const std::string& arg);

    // Delayed tasks: run `task` once after `delay` seconds of scaled game time
    // (real time when `unscaled`). They stand still at time scale 0, never run
    // in the frame they were started, run in start order when due together,
    // and die with their owner.
    TaskId Schedule(Component& owner, double delay, std::function<void()> task, bool unscaled = false);
    void Cancel(TaskId id);
    void CancelAll(const Component& owner);
    bool IsScheduled(TaskId id) const;

    // Topmost active node under a design point that takes part in the hit test.
    Node* RayCast(Vec2 designPoint);
    // Raised for each touch going down that no handler of the input stack
    // swallowed, with the node hit (null for none), once the control there has
    // its press: objects that react to a tap on themselves listen here, so
    // nothing beneath a dialog or an offer hears it.
    Listeners<const Node*> onPointerDown;

    // Read-only views that subsystems offer to the automation driver, each
    // under its section while its owner lives; a later view of a section wins.
    void AddInspector(Component& owner, const std::string& section, std::function<nlohmann::json()> view);
    // Without an owner, for tests and tools where the lifetime is obvious.
    void AddInspector(const std::string& section, std::function<nlohmann::json()> view);
    nlohmann::json Inspect() const;

    // Counts every change to what the trees show (nodes' and drawn parts' setters,
    // nodes coming and going), so an unchanged frame is known without a look at the trees.
    std::uint64_t NoteChange() { return ++changes_; }
    std::uint64_t Changes() const { return changes_; }
    // A number of its own for each retained display list (RetainedList).
    std::uint32_t NewListId() { return ++lists_; }

    // Hears a failed check's message just before the run stops (Check.h): the
    // replay being recorded keeps it as the reason the run died.
    void SetFatalNote(std::function<void(const std::string&)> note) { fatalNote_ = std::move(note); }
    void NoteFatal(const std::string& message) const {
        if (fatalNote_) fatalNote_(message);
    }

    // False where a new thread would only run on the caller (the browser build):
    // long work is then done a piece per frame instead of all in one.
    void SetWorkerThreads(bool available) { workerThreads_ = available; }
    bool WorkerThreads() const { return workerThreads_; }

    // Set by the backend that paints; null headless until a picture is asked for.
    void SetPainter(Painter* painter) { painter_ = painter; }
    Painter* GetPainter() const { return painter_; }
    // The backend's text measure (not owned; null: the estimate again).
    void SetTextMeasure(const TextMeasure* measure) { textMeasure_ = measure; }
    const TextMeasure& textMeasure() const { return textMeasure_ != nullptr ? *textMeasure_ : estimate_; }

private:
    friend class Node;
    struct Task {
        TaskId id;
        const Component* owner;
        double due;
        bool unscaled;
        long long startFrame;
        std::function<void()> fn;
    };

    void Register(Component& c);
    void WakeSubtree(Node& node);
    void StartPending();
    void RunFixedSteps();
    void RunUpdates();
    void RunDueTasks();
    void DestroyMarked();
    void ApplySceneLoad();
    void DestroySubtreeNow(Node& node);
    void RouteFramePointer();
    void RouteFrameKeys();
    void DeliverPostedMessages();
    template <class F>
    void ForEachLive(F&& f);

    struct PostedMessage {
        std::string objectName, method, arg;
    };
    // Before the services, so the inbox outlives the Java bridge that posts to it.
    std::mutex inboxMutex_;
    std::vector<PostedMessage> inbox_;  // guarded by inboxMutex_

    Services s_;
    Time time_;
    Input input_;
    InputStack inputStack_;
    Random random_;
    PictureCache pictures_;
    Painter* painter_ = nullptr;
    const TextMeasure* textMeasure_ = nullptr;
    EstimatedTextMeasure estimate_;
    std::function<void(const std::string&)> fatalNote_;
    bool workerThreads_ = true;
    Vec2 screen_{kDesignWidth, kDesignHeight};
    Vec2 view_{kDesignWidth, kDesignHeight};
    Insets insets_;

    std::unique_ptr<Node> sceneRoot_;
    std::unique_ptr<Node> persistentRoot_;
    std::map<int, SceneBuilder> scenes_;
    int currentScene_ = -1;
    int pendingScene_ = -1;
    bool building_ = false;
    bool quitRequested_ = false;
    struct TransitionSlot {
        ComponentHandle owner;
        SceneTransitionPlayer* player = nullptr;
    };
    std::map<SceneTransition, TransitionSlot> transitions_;

    std::vector<Component*> live_;     // creation order; null where destroyed
    std::vector<Component*> ticking_;  // the live ones with frame hooks, likewise
    // Woken and not yet started, in creation order: the frame starts these
    // without walking every live component.
    std::vector<Component*> waiting_;
    bool holes_ = false;               // a null in live_ or ticking_ since the last compaction
    unsigned long long nextSeq_ = 1;
    std::vector<Task> tasks_;  // start order
    TaskId nextTask_ = 1;
    double fixedAccumulator_ = 0.0;
    std::vector<Node*> toDestroy_;

    // The control each pointer holds down, in the order they were pressed.
    struct Press {
        int pointer;
        Node* node;
        class Button* button;  // null for a switch
    };
    std::vector<Press> presses_;
    void EndPress(std::vector<Press>::iterator press, Node* hit);

    // LocalWallSeconds' zone offset and the whole second it is for.
    mutable bool offsetKnown_ = false;
    mutable std::time_t offsetSecond_ = 0;
    mutable double offset_ = 0.0;

    std::uint64_t flushTried_ = 0;
    std::uint64_t changes_ = 0;
    std::uint32_t lists_ = 0;  // the store's generation last written, or tried

    struct Inspector {
        std::string section;
        OwnedCallback<void(nlohmann::json&)> view;  // fills the section
    };
    void AddInspector(Inspector inspector);
    std::vector<Inspector> inspectors_;  // the order added
};

// Helpers for game code, reaching the running engine.
Engine& TheEngine();

}  // namespace platform
