#pragma once

// The ad SDK's place in the browser: the Java bridge's calls go to the page's
// JavaScript bridge (page/ads.js) by the same method names and arguments, and
// its answers come back as the same messages to the same objects, through the
// engine's inbox at the start of the next frame.
//
// With a simulated SDK (the desktop's stand-in activity, given by the game),
// the page's bridge still sees every call, but the simulated SDK answers
// them and draws its test ads; without one, the page answers by the NONE
// channel's rules.

#include <memory>

#include "platform/JavaBridge.h"

namespace platform::web {

class WebJavaBridge final : public JavaBridge {
public:
    explicit WebJavaBridge(std::unique_ptr<JavaBridge> simulated = nullptr);
    // Any class stands for the page; its "currentActivity" is the page's bridge.
    JavaRef FindClass(const std::string& className) override;
    JavaRef GetStaticObjectField(const JavaRef& cls, const std::string& field, const std::string& signature) override;
    // False when the call was not for the page's bridge or nobody took it.
    bool CallVoidMethod(const JavaRef& object, const std::string& method, const std::vector<JavaArg>& args) override;

    // The arguments as the page reads them: a JSON array of strings and numbers.
    static std::string ArgsJson(const std::vector<JavaArg>& args);

private:
    std::unique_ptr<JavaBridge> simulated_;
    JavaRef class_;
    JavaRef activity_;
};

}  // namespace platform::web
