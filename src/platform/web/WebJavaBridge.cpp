#include "platform/web/WebJavaBridge.h"

#include <nlohmann/json.hpp>

// In page/library_brickfall.js: hands the call to window.BrickfallAds; 0 when there is none.
extern "C" int brickfall_js_bridge_call(const char* method, const char* argsJson);

namespace platform::web {

WebJavaBridge::WebJavaBridge()
    : class_{std::make_shared<int>(1)}, activity_{std::make_shared<int>(2)} {}

JavaRef WebJavaBridge::FindClass(const std::string&) { return class_; }

JavaRef WebJavaBridge::GetStaticObjectField(const JavaRef& cls, const std::string& field, const std::string&) {
    if (cls.handle != class_.handle || field != "currentActivity") return {};
    return activity_;
}

std::string WebJavaBridge::ArgsJson(const std::vector<JavaArg>& args) {
    nlohmann::json out = nlohmann::json::array();
    for (const JavaArg& a : args) {
        if (const auto* s = std::get_if<std::string>(&a))
            out.push_back(*s);
        else
            out.push_back(std::get<int>(a));
    }
    return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool WebJavaBridge::CallVoidMethod(const JavaRef& object, const std::string& method, const std::vector<JavaArg>& args) {
    if (object.handle != activity_.handle) return false;
    return brickfall_js_bridge_call(method.c_str(), ArgsJson(args).c_str()) != 0;
}

}  // namespace platform::web
