#pragma once

// The seam to the Android Java side: obtain a class, read a static object
// field, call a named method with string and int arguments; and the way back,
// the messages the Java side sends, handed to one sink. Without an activity
// (NullJavaBridge) every call is skipped and answers "nothing".

#include <functional>
#include <memory>
#include <mutex>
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
    // (object name, entry point, text): a message the Java side sends to a
    // game object. It may come on any thread, so the sink only queues (the
    // engine's inbox, which delivers on the main thread).
    using MessageSink = std::function<void(std::string object, std::string method, std::string text)>;

    virtual ~JavaBridge() = default;

    // Where the Java side's messages go; none (the default) drops them. The
    // engine connects its inbox when it is made and cuts it first when it is
    // torn down. Once this returns, no message is still inside the old sink.
    void SetMessageSink(MessageSink sink) {
        const std::lock_guard lock(sinkMutex_);
        sink_ = std::move(sink);
    }

    virtual JavaRef FindClass(const std::string& className) = 0;
    virtual JavaRef GetStaticObjectField(const JavaRef& cls, const std::string& field,
                                         const std::string& signature) = 0;
    // Calls a void method; false when the call could not be made.
    virtual bool CallVoidMethod(const JavaRef& object, const std::string& method,
                                const std::vector<JavaArg>& args) = 0;

protected:
    // Hands a message from the Java side to the sink; safe on any thread.
    // The sink must not call back into the bridge.
    void SendToGame(std::string object, std::string method, std::string text) {
        const std::lock_guard lock(sinkMutex_);
        if (sink_) sink_(std::move(object), std::move(method), std::move(text));
    }

private:
    std::mutex sinkMutex_;
    MessageSink sink_;  // guarded by sinkMutex_
};

class NullJavaBridge final : public JavaBridge {
public:
    JavaRef FindClass(const std::string&) override { return {}; }
    JavaRef GetStaticObjectField(const JavaRef&, const std::string&, const std::string&) override { return {}; }
    bool CallVoidMethod(const JavaRef&, const std::string&, const std::vector<JavaArg>&) override { return false; }
};

}  // namespace platform
