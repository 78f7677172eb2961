#pragma once

// The seam to the Android Java side: obtain a class, read a static object
// field, call a named method with string and int arguments. On desktop there
// is no activity: every call is skipped and answers "nothing".

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace platform {

using JavaArg = std::variant<std::string, int>;

// An opaque reference to a Java object or class; empty means none.
struct JavaRef {
    std::shared_ptr<void> handle;
    explicit operator bool() const { return handle != nullptr; }
};

class JavaBridge {
public:
    virtual ~JavaBridge() = default;
    virtual JavaRef FindClass(const std::string& className) = 0;
    virtual JavaRef GetStaticObjectField(const JavaRef& cls, const std::string& field,
                                         const std::string& signature) = 0;
    // Calls a void method; false when the call could not be made.
    virtual bool CallVoidMethod(const JavaRef& object, const std::string& method,
                                const std::vector<JavaArg>& args) = 0;
};

class NullJavaBridge final : public JavaBridge {
public:
    JavaRef FindClass(const std::string&) override { return {}; }
    JavaRef GetStaticObjectField(const JavaRef&, const std::string&, const std::string&) override { return {}; }
    bool CallVoidMethod(const JavaRef&, const std::string&, const std::vector<JavaArg>&) override { return false; }
};

}  // namespace platform
