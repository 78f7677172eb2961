#pragma once

// The desktop's stand-in for the Android activity and its ad SDK. It is a
// Java bridge like the real one: the ad layer finds the activity and calls
// its SDK methods, and the answers come back as the SDK's messages to
// "SDKManager" through the bridge's message sink, on the game's next frame.
// The ads themselves are drawn by the test display (ZorTestAds), which it
// puts up when the activity is first looked up.
//
// Plain, it only shows and hides the display; an interstitial's close
// button reports the close. As the simulated SDK (`Simulation`), it answers
// as a real one would: units become ready, a rewarded video plays for a few
// seconds and reports completion, interstitials close by themselves, and each
// slot can be told to fail to fill or never to answer.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/JavaBridge.h"
#include "platform/RecordingJavaBridge.h"

class ZorTestAds;

class ZorTestAdsBridge final : public platform::JavaBridge {
public:
    // How one slot answers.
    enum class Answer { Fill, Fail, Silent };

    struct Simulation {
        // Real seconds, so they run while an interstitial holds game time.
        float readyAfter = 1.0f;         // an initialised rewarded video unit reports ready
        float videoLength = 5.0f;        // a rewarded video plays, then completes
        float interstitialLength = 3.0f; // an interstitial or full video closes by itself
        float failAfter = 0.5f;          // a unit that cannot fill says so
        std::map<int, Answer> slots;     // slots not named fill
        Answer For(int slot) const;
        // With the slots' answers as the launch options give them ("SLOT=fail");
        // texts that do not parse are left out.
        static Simulation WithSlots(const std::vector<std::string>& slotAnswers);
    };

    explicit ZorTestAdsBridge(std::optional<Simulation> simulation = std::nullopt);

    platform::JavaRef FindClass(const std::string& className) override;
    platform::JavaRef GetStaticObjectField(const platform::JavaRef& cls, const std::string& field,
                                           const std::string& signature) override;
    bool CallVoidMethod(const platform::JavaRef& object, const std::string& method,
                        const std::vector<platform::JavaArg>& args) override;

    // What the SDK sends: entry point and {"type","param","msg"}.
    void Report(const std::string& entry, const std::string& type, int param);

    // Every call made on the activity so far, in order (the driver's bridge_calls).
    const std::vector<platform::JavaCall>& Calls() const { return calls_; }
    bool Simulating() const { return simulation_.has_value(); }

    // Parses "SLOT=fill|fail|silent"; false on anything else.
    static bool ParseSlotAnswer(const std::string& text, int& slot, Answer& answer);

private:
    ZorTestAds* Display() const;
    void PutUpDisplay();
    // Runs `task` after `seconds` of real time, owned by the display.
    void After(float seconds, std::function<void()> task);
    void Simulate(const std::string& method, int param);

    platform::JavaRef class_;
    platform::JavaRef activity_;
    std::optional<Simulation> simulation_;
    std::vector<platform::JavaCall> calls_;
};
