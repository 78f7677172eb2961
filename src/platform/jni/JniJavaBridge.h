#pragma once

// The Java bridge of an Android build: finds classes, reads static fields and
// calls void methods on Java objects through JNI, and takes the messages the
// Java side sends through the activity's native method `sendMessage`.

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include <jni.h>

#include "platform/JavaBridge.h"

namespace platform::jni {

class JniJavaBridge final : public JavaBridge {
public:
    // `vm` is the process's VM (from JNI_OnLoad on Android); it must outlive the bridge.
    explicit JniJavaBridge(JavaVM* vm);
    ~JniJavaBridge() override;
    JniJavaBridge(const JniJavaBridge&) = delete;
    JniJavaBridge& operator=(const JniJavaBridge&) = delete;

    // Class names use slashes ("com/brickfall/app/GameActivity").
    JavaRef FindClass(const std::string& className) override;
    JavaRef GetStaticObjectField(const JavaRef& cls, const std::string& field, const std::string& signature) override;
    // The method's signature follows from the arguments: a String per text, an int per number, void result.
    bool CallVoidMethod(const JavaRef& object, const std::string& method, const std::vector<JavaArg>& args) override;

    // Looks a class up now and keeps it, for threads whose class loader cannot
    // see the app's classes (on Android, native threads see only the system's):
    // call it from a Java thread, such as JNI_OnLoad's.
    bool RememberClass(const std::string& className);

    // Binds `static native void sendMessage(String object, String method, String text)`
    // of the class to this bridge's message sink (SetMessageSink; the engine
    // connects it). One bridge receives at a time; the latest wins.
    bool RegisterMessageEntry(const std::string& className);

    // The bridge of the Android build, wired as the game uses it: remembers the
    // activity class (call it on a Java thread, such as JNI_OnLoad's or SDL's
    // game thread) and binds its `sendMessage`. Null when either fails.
    static std::unique_ptr<JniJavaBridge> ForActivity(JavaVM* vm, const std::string& activityClass);

    // The signature CallVoidMethod uses for these arguments, e.g. "(Ljava/lang/String;I)V".
    static std::string MethodSignature(const std::vector<JavaArg>& args);

    // The current thread's environment, attaching the thread when it is not
    // yet (it is detached again when the thread ends). Null when that fails.
    JNIEnv* Env() const;

private:
    static void JNICALL SendMessageEntry(JNIEnv* env, jclass, jstring object, jstring method, jstring text);
    JavaRef MakeGlobal(JNIEnv* env, jobject local) const;

    JavaVM* vm_;
    std::map<std::string, JavaRef> classes_;

    // The bridge the native entry hands messages to, and the lock between
    // Java threads sending and the main thread replacing or destroying it.
    static std::mutex entryMutex_;
    static JniJavaBridge* receiver_;
};

}  // namespace platform::jni
