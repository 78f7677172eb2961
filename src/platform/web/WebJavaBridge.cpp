/*
 * Routes Java-style calls to the page and, when there is one, to a simulated SDK. Callers get a
 * class, then its activity, then call methods on that activity; CallVoidMethod accepts no other
 * object. The page is told of each accepted call, but a simulated SDK's result is the one
 * returned.
 */
#include "platform/web/WebJavaBridge.h"

#include <nlohmann/json.hpp>

// In page/library_brickfall.js: hands the call to window.BrickfallAds, saying
// whether the game's simulated SDK answers it; 0 when the page has no bridge.
extern "C" int brickfall_js_bridge_call(const char* method, const char* argsJson, int simulated);

namespace platform::web {

WebJavaBridge::WebJavaBridge(std::unique_ptr<JavaBridge> simulated)
    : simulated_(std::move(simulated)), class_{std::make_shared<int>(1)}, activity_{std::make_shared<int>(2)} {
    // The simulated SDK's answers take the page's own way in.
    if (simulated_)
        simulated_->SetMessageSink([this](std::string object, std::string method, std::string text) {
            SendToGame(std::move(object), std::move(method), std::move(text));
        });
}

JavaRef WebJavaBridge::FindClass(const std::string& className) {
    if (simulated_) return simulated_->FindClass(className);
    return class_;
}

JavaRef WebJavaBridge::GetStaticObjectField(const JavaRef& cls, const std::string& field, const std::string& signature) {
    if (simulated_) {
        // Kept so that CallVoidMethod can recognise the simulated SDK's own activity.
        activity_ = simulated_->GetStaticObjectField(cls, field, signature);
        return activity_;
    }
    if (cls.handle != class_.handle || field != "currentActivity") return {};
    return activity_;
}

std::string WebJavaBridge::ArgsJson(const std::vector<JavaArg>& args) {
    // The string "slot" and the int 7 give ["slot",7].
    nlohmann::json out = nlohmann::json::array();
    for (const JavaArg& a : args) {
        if (const auto* s = std::get_if<std::string>(&a))
            out.push_back(*s);
        else
            out.push_back(std::get<int>(a));
    }
    // Invalid UTF-8 is replaced; the default handling would throw.
    return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool WebJavaBridge::CallVoidMethod(const JavaRef& object, const std::string& method, const std::vector<JavaArg>& args) {
    // Without the first test, an empty object could match an activity that was never found.
    if (!activity_ || object.handle != activity_.handle) return false;
    // Runs before the simulated SDK, so the page sees the call ahead of the answer to it.
    const bool page = brickfall_js_bridge_call(method.c_str(), ArgsJson(args).c_str(), simulated_ ? 1 : 0) != 0;
    if (simulated_) return simulated_->CallVoidMethod(object, method, args);
    return page;
}

}  // namespace platform::web
