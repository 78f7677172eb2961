#pragma once

// A desktop stand-in for the Android activity: it has a class and an
// activity object, and records every method called on the activity so the
// automation driver and tests can read back what the ad SDK would receive.

#include <string>
#include <vector>

#include "platform/JavaBridge.h"

namespace platform {

struct JavaCall {
    std::string method;
    std::vector<JavaArg> args;
    bool operator==(const JavaCall&) const = default;
};

class RecordingJavaBridge final : public JavaBridge {
public:
    RecordingJavaBridge();
    JavaRef FindClass(const std::string& className) override;
    JavaRef GetStaticObjectField(const JavaRef& cls, const std::string& field, const std::string& signature) override;
    bool CallVoidMethod(const JavaRef& object, const std::string& method, const std::vector<JavaArg>& args) override;

    // Every call made on the activity so far, in order.
    const std::vector<JavaCall>& Calls() const { return calls_; }

private:
    JavaRef class_;
    JavaRef activity_;
    std::vector<JavaCall> calls_;
};

}  // namespace platform
