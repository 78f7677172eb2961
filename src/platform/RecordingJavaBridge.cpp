#include "platform/RecordingJavaBridge.h"

#include <memory>

namespace platform {

namespace {
// Distinct objects stand for the class and the activity; nothing reads them.
struct FakeJavaObject {};
}  // namespace

RecordingJavaBridge::RecordingJavaBridge()
    : class_{std::make_shared<FakeJavaObject>()}, activity_{std::make_shared<FakeJavaObject>()} {}

// Any class name finds the one class, which is all the ad layer asks for.
JavaRef RecordingJavaBridge::FindClass(const std::string&) { return class_; }

JavaRef RecordingJavaBridge::GetStaticObjectField(const JavaRef& cls, const std::string& field, const std::string&) {
    if (cls.handle != class_.handle || field != "currentActivity") return {};
    return activity_;
}

bool RecordingJavaBridge::CallVoidMethod(const JavaRef& object, const std::string& method,
                                         const std::vector<JavaArg>& args) {
    if (object.handle != activity_.handle) return false;
    calls_.push_back({method, args});
    return true;
}

}  // namespace platform
