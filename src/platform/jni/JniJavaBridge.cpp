#include "platform/jni/JniJavaBridge.h"

#include <memory>
#include <utility>
#include <vector>

#include "platform/jni/JniStrings.h"

namespace platform::jni {

namespace {

// Detaches a thread this bridge attached when the thread ends, as the VM
// requires of native threads.
struct ThreadAttachment {
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm != nullptr) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment attachment;

// A pending Java exception would make every later JNI call undefined.
bool ClearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// Local references made inside it are freed when it ends.
class LocalFrame {
public:
    LocalFrame(JNIEnv* env, jint capacity) : env_(env), pushed_(env->PushLocalFrame(capacity) == 0) {
        if (!pushed_) ClearException(env);
    }
    ~LocalFrame() {
        if (pushed_) env_->PopLocalFrame(nullptr);
    }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    bool Ok() const { return pushed_; }

private:
    JNIEnv* env_;
    bool pushed_;
};

jobject Get(const JavaRef& ref) { return static_cast<jobject>(ref.handle.get()); }

}  // namespace

std::mutex JniJavaBridge::entryMutex_;
JniJavaBridge* JniJavaBridge::receiver_ = nullptr;

JniJavaBridge::JniJavaBridge(JavaVM* vm) : vm_(vm) {}

JniJavaBridge::~JniJavaBridge() {
    const std::lock_guard lock(entryMutex_);
    if (receiver_ == this) receiver_ = nullptr;
}

JNIEnv* JniJavaBridge::Env() const {
    void* env = nullptr;
    const jint got = vm_->GetEnv(&env, JNI_VERSION_1_6);
    if (got == JNI_OK) return static_cast<JNIEnv*>(env);
    if (got != JNI_EDETACHED) return nullptr;
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("brickfall"), nullptr};
    if (vm_->AttachCurrentThread(&env, &args) != JNI_OK) return nullptr;
    attachment.vm = vm_;
    return static_cast<JNIEnv*>(env);
}

// A global reference kept alive by the handle's owners and deleted, from
// whichever thread lets go of it last, when the last one goes.
JavaRef JniJavaBridge::MakeGlobal(JNIEnv* env, jobject local) const {
    if (local == nullptr) return {};
    jobject global = env->NewGlobalRef(local);
    if (global == nullptr) return {};
    JavaVM* vm = vm_;
    return JavaRef{std::shared_ptr<void>(global, [vm](void* ref) {
        void* e = nullptr;
        if (vm->GetEnv(&e, JNI_VERSION_1_6) != JNI_OK) {
            if (vm->AttachCurrentThread(&e, nullptr) != JNI_OK) return;
            attachment.vm = vm;
        }
        static_cast<JNIEnv*>(e)->DeleteGlobalRef(static_cast<jobject>(ref));
    })};
}

JavaRef JniJavaBridge::FindClass(const std::string& className) {
    if (const auto it = classes_.find(className); it != classes_.end()) return it->second;
    JNIEnv* env = Env();
    if (env == nullptr) return {};
    const LocalFrame frame(env, 4);
    if (!frame.Ok()) return {};
    jclass cls = env->FindClass(className.c_str());
    if (ClearException(env) || cls == nullptr) return {};
    return MakeGlobal(env, cls);
}

bool JniJavaBridge::RememberClass(const std::string& className) {
    JavaRef cls = FindClass(className);
    if (!cls) return false;
    classes_[className] = std::move(cls);
    return true;
}

JavaRef JniJavaBridge::GetStaticObjectField(const JavaRef& cls, const std::string& field,
                                            const std::string& signature) {
    if (!cls) return {};
    JNIEnv* env = Env();
    if (env == nullptr) return {};
    const LocalFrame frame(env, 4);
    if (!frame.Ok()) return {};
    auto* jcls = static_cast<jclass>(Get(cls));
    const jfieldID id = env->GetStaticFieldID(jcls, field.c_str(), signature.c_str());
    if (ClearException(env) || id == nullptr) return {};
    jobject value = env->GetStaticObjectField(jcls, id);
    if (ClearException(env)) return {};
    return MakeGlobal(env, value);
}

std::string JniJavaBridge::MethodSignature(const std::vector<JavaArg>& args) {
    std::string sig = "(";
    for (const JavaArg& a : args) sig += std::holds_alternative<int>(a) ? "I" : "Ljava/lang/String;";
    return sig + ")V";
}

bool JniJavaBridge::CallVoidMethod(const JavaRef& object, const std::string& method, const std::vector<JavaArg>& args) {
    if (!object) return false;
    JNIEnv* env = Env();
    if (env == nullptr) return false;
    const LocalFrame frame(env, static_cast<jint>(args.size()) + 4);
    if (!frame.Ok()) return false;
    jobject target = Get(object);
    jclass cls = env->GetObjectClass(target);
    const jmethodID id = env->GetMethodID(cls, method.c_str(), MethodSignature(args).c_str());
    if (ClearException(env) || id == nullptr) return false;

    std::vector<jvalue> values(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (const int* n = std::get_if<int>(&args[i])) {
            values[i].i = static_cast<jint>(*n);
        } else {
            values[i].l = ToJavaString(env, std::get<std::string>(args[i]));
            if (values[i].l == nullptr) {
                ClearException(env);
                return false;
            }
        }
    }
    env->CallVoidMethodA(target, id, values.data());
    return !ClearException(env);
}

std::unique_ptr<JniJavaBridge> JniJavaBridge::ForActivity(JavaVM* vm, const std::string& activityClass) {
    auto bridge = std::make_unique<JniJavaBridge>(vm);
    if (!bridge->RememberClass(activityClass) || !bridge->RegisterMessageEntry(activityClass)) return nullptr;
    return bridge;
}

bool JniJavaBridge::RegisterMessageEntry(const std::string& className) {
    const JavaRef cls = FindClass(className);
    JNIEnv* env = Env();
    if (!cls || env == nullptr) return false;
    {
        const std::lock_guard lock(entryMutex_);
        receiver_ = this;
    }
    const JNINativeMethod entry{const_cast<char*>("sendMessage"),
                                const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
                                reinterpret_cast<void*>(&JniJavaBridge::SendMessageEntry)};
    if (env->RegisterNatives(static_cast<jclass>(Get(cls)), &entry, 1) != JNI_OK) {
        ClearException(env);
        const std::lock_guard lock(entryMutex_);
        if (receiver_ == this) receiver_ = nullptr;
        return false;
    }
    return true;
}

void JNICALL JniJavaBridge::SendMessageEntry(JNIEnv* env, jclass, jstring object, jstring method, jstring text) {
    std::string o = FromJavaString(env, object);
    std::string m = FromJavaString(env, method);
    std::string t = FromJavaString(env, text);
    // The entry lock keeps the bridge alive while it hands the message on;
    // with no bridge listening the message has nowhere to go.
    const std::lock_guard lock(entryMutex_);
    if (receiver_ != nullptr) receiver_->SendToGame(std::move(o), std::move(m), std::move(t));
}

}  // namespace platform::jni
