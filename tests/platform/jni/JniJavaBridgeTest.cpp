#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <jni.h>
#include <nlohmann/json.hpp>

#include "ads/ZorBridge.h"
#include "ads/ZorBridgeTable.h"
#include "platform/Bootstrap.h"
#include "platform/Engine.h"
#include "platform/jni/JniJavaBridge.h"
#include "platform/jni/JniStrings.h"

namespace {

using nlohmann::json;
using platform::JavaRef;
using platform::jni::JniJavaBridge;

constexpr const char* kActivityClass = "com/brickfall/app/GameActivity";

// One VM for the whole binary: a process can create only one.
class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        std::string classPath = std::string("-Djava.class.path=") + BRICKFALL_TEST_JAR;
        // No attach listener: nothing attaches to a test's VM, and its thread's own
        // teardown is what ThreadSanitizer would report, not ours.
        JavaVMOption options[3] = {{const_cast<char*>("-Xrs"), nullptr},
                                   {const_cast<char*>("-XX:+DisableAttachMechanism"), nullptr},
                                   {classPath.data(), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 3;
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        void* env = nullptr;
        ASSERT_EQ(JNI_CreateJavaVM(&vm, &env, &args), JNI_OK) << "cannot start the JVM";
    }
    void TearDown() override {
        if (vm != nullptr) vm->DestroyJavaVM();
        vm = nullptr;
    }
    static JavaVM* vm;
};
JavaVM* JvmEnvironment::vm = nullptr;
[[maybe_unused]] const auto* const kJvm = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

// Messages from any thread, taken on the test's (main) thread: the same
// hand-over the engine's inbox makes in the game.
class Inbox {
public:
    void Post(std::string object, std::string method, std::string text) {
        const std::lock_guard lock(mutex_);
        messages_.emplace_back(std::move(object), std::move(method), std::move(text));
        threads_.push_back(std::this_thread::get_id());
    }
    std::vector<std::tuple<std::string, std::string, std::string>> Take() {
        const std::lock_guard lock(mutex_);
        auto out = std::move(messages_);
        messages_.clear();
        return out;
    }
    std::vector<std::thread::id> Threads() {
        const std::lock_guard lock(mutex_);
        return threads_;
    }

private:
    std::mutex mutex_;
    std::vector<std::tuple<std::string, std::string, std::string>> messages_;
    std::vector<std::thread::id> threads_;
};

class JniJavaBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(JvmEnvironment::vm, nullptr);
        platform::BootOptions opts;
        opts.echoLog = false;
        opts.seed = 1;
        platform::Services s = platform::MakeServices(opts);
        auto java = std::make_unique<JniJavaBridge>(JvmEnvironment::vm);
        jni = java.get();
        s.java = std::move(java);
        engine = std::make_unique<platform::Engine>(std::move(s));
        env = jni->Env();
        ASSERT_NE(env, nullptr);
        activityClass = env->FindClass(kActivityClass);
        ASSERT_NE(activityClass, nullptr);
        TakeCalls();
    }
    void TearDown() override {
        if (activityClass != nullptr) env->DeleteLocalRef(activityClass);
        engine.reset();
    }

    ZorBridge& AddBridge() {
        auto node = std::make_unique<platform::Node>("ZorAdBridge");
        auto& b = node->AddComponent<ZorBridge>();
        engine->PersistentRoot().AddChild(std::move(node));
        return b;
    }

    // The calls the Java activity recorded since the last take.
    json TakeCalls() {
        const jmethodID take = env->GetStaticMethodID(activityClass, "takeCalls", "()Ljava/lang/String;");
        auto* text = static_cast<jstring>(env->CallStaticObjectMethod(activityClass, take));
        const std::string calls = platform::jni::FromJavaString(env, text);
        env->DeleteLocalRef(text);
        return json::parse(calls);
    }

    static json ToJson(const platform::JavaCall& call) {
        json args = json::array();
        for (const auto& a : call.args) std::visit([&](const auto& v) { args.push_back(v); }, a);
        return json{{"method", call.method}, {"args", args}};
    }

    void CallStatic(const char* method, const std::string& object, const std::string& entry, const std::string& text) {
        const jmethodID id =
            env->GetStaticMethodID(activityClass, method, "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
        ASSERT_NE(id, nullptr);
        jstring o = platform::jni::ToJavaString(env, object);
        jstring m = platform::jni::ToJavaString(env, entry);
        jstring t = platform::jni::ToJavaString(env, text);
        env->CallStaticVoidMethod(activityClass, id, o, m, t);
        const bool threw = env->ExceptionCheck();
        if (threw) {
            env->ExceptionDescribe();
            env->ExceptionClear();
        }
        env->DeleteLocalRef(o);
        env->DeleteLocalRef(m);
        env->DeleteLocalRef(t);
        EXPECT_FALSE(threw) << method;
    }

    JavaRef Activity() {
        const JavaRef cls = jni->FindClass(kActivityClass);
        return jni->GetStaticObjectField(cls, ZorBridge::ACTIVITY_FIELD, ZorBridge::ACTIVITY_SIGNATURE);
    }

    std::unique_ptr<platform::Engine> engine;
    JniJavaBridge* jni = nullptr;
    JNIEnv* env = nullptr;
    jclass activityClass = nullptr;
};

TEST_F(JniJavaBridgeTest, EveryBridgeOperationReachesTheActivity) {
    ZorBridge& bridge = AddBridge();
    ASSERT_TRUE(bridge.ac);
    ASSERT_TRUE(bridge.ao);
    for (const auto& c : testsupport::OutboundTable()) {
        SCOPED_TRACE(c.name);
        c.call(bridge);
        EXPECT_EQ(TakeCalls(), json::array({ToJson(c.expected)}));
    }
    for (const auto& line : engine->log().Recent()) EXPECT_EQ(line.find("java call failed"), std::string::npos);
}

TEST_F(JniJavaBridgeTest, TextsReachJavaUnchanged) {
    const JavaRef activity = Activity();
    ASSERT_TRUE(activity);
    const std::vector<std::string> texts = {"", "广告位-1207", "emoji \xF0\x9F\x8E\xAE and \"quotes\" \\ ",
                                            "tab\there"};
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(jni->CallVoidMethod(activity, "initBanner", {text, std::string("open"), 1, 2}));
        const json calls = TakeCalls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0]["args"][0], text);
    }
    // Broken UTF-8 still makes a call, with the replacement character in its place.
    ASSERT_TRUE(jni->CallVoidMethod(activity, "initBanner",
                                    {std::string("a\xFF"
                                                 "b"),
                                     std::string(), 1, 2}));
    EXPECT_EQ(TakeCalls()[0]["args"][0],
              "a\xEF\xBF\xBD"
              "b");
}

TEST_F(JniJavaBridgeTest, CallsThatCannotBeMadeFailCleanly) {
    const JavaRef activity = Activity();
    ASSERT_TRUE(activity);
    EXPECT_FALSE(jni->CallVoidMethod(activity, "noSuchMethod", {1}));
    // The right name with arguments of the wrong kinds is another method.
    EXPECT_FALSE(jni->CallVoidMethod(activity, "showBanner", {std::string("1")}));
    EXPECT_FALSE(jni->CallVoidMethod(activity, "showBanner", {}));
    EXPECT_FALSE(jni->CallVoidMethod(activity, "explode", {7}));
    EXPECT_FALSE(jni->CallVoidMethod(JavaRef{}, "showBanner", {1}));
    // Nothing is left pending: the next call works.
    EXPECT_TRUE(jni->CallVoidMethod(activity, "showBanner", {1}));
    EXPECT_EQ(TakeCalls(), json::parse(R"([{"method":"showBanner","args":[1]}])"));

    EXPECT_FALSE(jni->FindClass("com/brickfall/app/NoSuchActivity"));
    const JavaRef cls = jni->FindClass(kActivityClass);
    EXPECT_FALSE(jni->GetStaticObjectField(cls, "noSuchField", ZorBridge::ACTIVITY_SIGNATURE));
    EXPECT_FALSE(jni->GetStaticObjectField(cls, ZorBridge::ACTIVITY_FIELD, "Ljava/lang/String;"));
    EXPECT_FALSE(jni->GetStaticObjectField(JavaRef{}, ZorBridge::ACTIVITY_FIELD, ZorBridge::ACTIVITY_SIGNATURE));
}

TEST_F(JniJavaBridgeTest, NativeThreadsAreAttachedForTheirCalls) {
    const JavaRef activity = Activity();
    ASSERT_TRUE(activity);
    bool made = false;
    std::thread worker([&] { made = jni->CallVoidMethod(activity, "showSpecAd", {5}); });
    worker.join();
    EXPECT_TRUE(made);
    EXPECT_EQ(TakeCalls(), json::parse(R"([{"method":"showSpecAd","args":[5]}])"));

    // A reference let go of on another thread is released there.
    JavaRef copy = activity;
    std::thread releaser([ref = std::move(copy)]() mutable { ref = {}; });
    releaser.join();
    EXPECT_TRUE(jni->CallVoidMethod(activity, "showSpecAd", {6}));
    TakeCalls();
}

TEST_F(JniJavaBridgeTest, MessagesFromJavaThreadsReachTheGameOnItsThread) {
    Inbox inbox;
    ZorBridge& bridge = AddBridge();
    std::vector<std::string> closes;
    bridge.InterstitialCloseCallBack.Add([&](const std::string& p) { closes.push_back(p); });
    jni->SetMessageSink([&](std::string o, std::string m, std::string t) {
        inbox.Post(std::move(o), std::move(m), std::move(t));
    });
    ASSERT_TRUE(jni->RegisterMessageEntry(kActivityClass));

    const std::string close = R"({"type":"30","param":"1207","msg":"关闭"})";
    CallStatic("sendFromThread", "SDKManager", "onAdClose", close);
    CallStatic("sendMessage", "SDKManager", "onAdShow", R"({"type":"30","param":"1","msg":""})");

    const auto threads = inbox.Threads();
    ASSERT_EQ(threads.size(), 2u);
    EXPECT_NE(threads[0], std::this_thread::get_id());
    EXPECT_EQ(threads[1], std::this_thread::get_id());
    EXPECT_TRUE(closes.empty());  // nothing runs on the sender's thread

    const auto messages = inbox.Take();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], std::make_tuple(std::string("SDKManager"), std::string("onAdClose"), close));
    for (const auto& [object, method, text] : messages) engine->SendMessage(object, method, text);
    EXPECT_EQ(closes, std::vector<std::string>{"1207"});
    EXPECT_TRUE(engine->log().Contains("显示广告成功！"));
}

TEST_F(JniJavaBridgeTest, MessagesWithNoBridgeListeningAreDropped) {
    Inbox inbox;
    {
        JniJavaBridge other(JvmEnvironment::vm);
        other.SetMessageSink([&](std::string o, std::string m, std::string t) {
            inbox.Post(std::move(o), std::move(m), std::move(t));
        });
        ASSERT_TRUE(other.RegisterMessageEntry(kActivityClass));
        CallStatic("sendMessage", "SDKManager", "onAdClick", "");
    }
    CallStatic("sendFromThread", "SDKManager", "onAdClick", "");
    CallStatic("sendMessage", "SDKManager", "onAdClick", "");
    EXPECT_EQ(inbox.Take().size(), 1u);
}

// The Android build's wiring (docs/android.md) with an SDK thread that keeps
// sending while the engine is torn down: the inbox must outlive every send
// that can reach it, and sends after the teardown are dropped. Run under
// ThreadSanitizer too (the debug-tsan preset).
class JniTeardown : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(JvmEnvironment::vm, nullptr);
        void* e = nullptr;
        ASSERT_EQ(JvmEnvironment::vm->GetEnv(&e, JNI_VERSION_1_6), JNI_OK);
        env = static_cast<JNIEnv*>(e);
        cls = env->FindClass(kActivityClass);
        ASSERT_NE(cls, nullptr);
    }
    void TearDown() override {
        if (cls != nullptr) {
            StopSending();
            env->DeleteLocalRef(cls);
        }
    }
    void StartSending(const std::string& entry, const std::string& text) {
        const jmethodID id = env->GetStaticMethodID(cls, "startSending",
                                                    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
        ASSERT_NE(id, nullptr);
        jstring o = platform::jni::ToJavaString(env, ZorBridge::OBJECT_NAME);
        jstring m = platform::jni::ToJavaString(env, entry);
        jstring t = platform::jni::ToJavaString(env, text);
        env->CallStaticVoidMethod(cls, id, o, m, t);
        env->DeleteLocalRef(o);
        env->DeleteLocalRef(m);
        env->DeleteLocalRef(t);
        ASSERT_FALSE(env->ExceptionCheck());
    }
    void StopSending() {
        env->CallStaticVoidMethod(cls, env->GetStaticMethodID(cls, "stopSending", "()V"));
        if (env->ExceptionCheck()) env->ExceptionClear();
    }
    long long Sent() {
        return static_cast<long long>(env->CallStaticLongMethod(cls, env->GetStaticMethodID(cls, "sentCount", "()J")));
    }
    // Waits (at most 10 s) for the Java thread to send `more` further messages.
    bool WaitForSends(long long more) {
        const long long target = Sent() + more;
        for (int i = 0; i < 1000 && Sent() < target; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return Sent() >= target;
    }

    JNIEnv* env = nullptr;
    jclass cls = nullptr;
};

TEST_F(JniTeardown, AJavaThreadSendingWhileTheEngineGoesNeverReachesADeadInbox) {
    const std::string close = R"({"type":"30","param":"7","msg":""})";
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        platform::BootOptions opts;
        opts.echoLog = false;
        opts.seed = 1;
        platform::Services services = platform::MakeServices(opts);
        // As the backend's start-up does it: the bridge first, then the engine, which connects its inbox.
        services.java = JniJavaBridge::ForActivity(JvmEnvironment::vm, kActivityClass);
        ASSERT_NE(services.java, nullptr);
        auto engine = std::make_unique<platform::Engine>(std::move(services));
        auto node = std::make_unique<platform::Node>("ZorAdBridge");
        ZorBridge& bridge = node->AddComponent<ZorBridge>();
        engine->PersistentRoot().AddChild(std::move(node));
        int closes = 0;
        bridge.InterstitialCloseCallBack.Add([&](const std::string& p) { closes += p == "7"; });
        // Once the native entry is bound; the sender then runs through every later round.
        if (round == 0) StartSending("onAdClose", close);

        // The messages arrive on the game's thread, a frame after they were sent.
        for (int i = 0; i < 1000 && closes == 0; ++i) {
            engine->Step(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_GT(closes, 0);
        // Torn down mid-stream; the sender goes on into the next round's engine or into nothing.
        engine.reset();
        EXPECT_TRUE(WaitForSends(50)) << "the Java thread stopped sending";
    }
    StopSending();
}

TEST(JniStrings, Utf8AndUtf16RoundTrip) {
    const std::string text = "方块 \xF0\x9F\x8E\xAE x";
    EXPECT_EQ(platform::jni::Utf16ToUtf8(platform::jni::Utf8ToUtf16(text)), text);
    EXPECT_EQ(platform::jni::Utf8ToUtf16("\xF0\x9F\x8E\xAE"), std::u16string(u"\U0001F3AE"));
    // Overlong, truncated and surrogate forms each become one replacement character.
    EXPECT_EQ(platform::jni::Utf8ToUtf16("\xC0\xAF"), std::u16string(u"\uFFFD"));
    EXPECT_EQ(platform::jni::Utf8ToUtf16("a\xE6\x96"), std::u16string(u"a\uFFFD"));
    EXPECT_EQ(platform::jni::Utf8ToUtf16("\xED\xA0\x80"), std::u16string(u"\uFFFD"));
    EXPECT_EQ(platform::jni::Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

}  // namespace
