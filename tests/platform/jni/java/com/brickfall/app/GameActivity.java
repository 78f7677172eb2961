package com.brickfall.app;

import java.util.ArrayList;
import java.util.List;

// A stand-in for the game's Android activity in tests on a desktop JVM: the
// same class name, the static "currentActivity" and the native entry, with
// every ad SDK method recording its call as {"method":…,"args":[…]}.
public class GameActivity {
    public static GameActivity currentActivity = new GameActivity();

    private static final List<String> calls = new ArrayList<>();

    public static native void sendMessage(String object, String method, String text);

    // The calls recorded since the last take, as one JSON array.
    public static synchronized String takeCalls() {
        String out = "[" + String.join(",", calls) + "]";
        calls.clear();
        return out;
    }

    // Sends a message from a new Java thread and waits for it to finish.
    public static void sendFromThread(String object, String method, String text) throws InterruptedException {
        Thread t = new Thread(() -> sendMessage(object, method, text), "sdk-callback");
        t.start();
        t.join();
    }

    private static volatile boolean sending;
    private static volatile long sent;
    private static Thread sender;

    // Keeps sending from a Java thread of its own, as an SDK calling back at
    // any moment would, until stopSending.
    public static synchronized void startSending(String object, String method, String text) {
        sending = true;
        sender = new Thread(() -> {
            while (sending) {
                sendMessage(object, method, text);
                ++sent;
            }
        }, "sdk-callbacks");
        sender.start();
    }

    public static void stopSending() throws InterruptedException {
        Thread t;
        synchronized (GameActivity.class) {
            sending = false;
            t = sender;
            sender = null;
        }
        if (t != null) t.join();
    }

    // Messages the sending thread has sent so far.
    public static long sentCount() { return sent; }

    private static synchronized void record(String method, Object... args) {
        StringBuilder b = new StringBuilder("{\"method\":").append(quote(method)).append(",\"args\":[");
        for (int i = 0; i < args.length; ++i) {
            if (i > 0) b.append(',');
            b.append(args[i] instanceof Integer ? args[i].toString() : quote((String) args[i]));
        }
        calls.add(b.append("]}").toString());
    }

    private static String quote(String s) {
        if (s == null) return "null";
        StringBuilder b = new StringBuilder("\"");
        for (int i = 0; i < s.length(); ++i) {
            char c = s.charAt(i);
            if (c == '"' || c == '\\') b.append('\\').append(c);
            else if (c < 0x20) b.append(String.format("\\u%04x", (int) c));
            else b.append(c);
        }
        return b.append('"').toString();
    }

    public void initBanner(String adId, String openId, int param, int limit) { record("initBanner", adId, openId, param, limit); }
    public void initInterstitialAd(String adId, String openId, int param, int limit) { record("initInterstitialAd", adId, openId, param, limit); }
    public void initWaterFallBannerAd(String adId, String openId, int param, int limit) { record("initWaterFallBannerAd", adId, openId, param, limit); }
    public void initWaterFallInterstitialAd(String adId, String openId, int param, int limit) { record("initWaterFallInterstitialAd", adId, openId, param, limit); }
    public void initWaterFallRewardAd(String adId, String openId, int param, int limit) { record("initWaterFallRewardAd", adId, openId, param, limit); }
    public void initWaterFallFloatIconAd(String adId, String openId, int param, int limit) { record("initWaterFallFloatIconAd", adId, openId, param, limit); }
    public void initWaterFallPatchAd(String adId, String openId, int param, int limit) { record("initWaterFallPatchAd", adId, openId, param, limit); }
    public void initSpecAd(String adId, String openId, int param, int limit) { record("initSpecAd", adId, openId, param, limit); }
    public void initFullVideo(String adId, String openId, int param, int limit) { record("initFullVideo", adId, openId, param, limit); }
    public void showBanner(int param) { record("showBanner", param); }
    public void closeBanner(int param) { record("closeBanner", param); }
    public void showWaterFallBannerAd(int param) { record("showWaterFallBannerAd", param); }
    public void closeWaterFallBannerAd(int param) { record("closeWaterFallBannerAd", param); }
    public void showInterstitialAd(int param) { record("showInterstitialAd", param); }
    public void showWaterFallInterstitialAd(int param) { record("showWaterFallInterstitialAd", param); }
    public void closeWaterFallInterstitialAd(int param) { record("closeWaterFallInterstitialAd", param); }
    public void showWaterFallRewardAd(int param) { record("showWaterFallRewardAd", param); }
    public void showWaterFallFloatIconAd(int param) { record("showWaterFallFloatIconAd", param); }
    public void showWaterFallPatchAd(int param) { record("showWaterFallPatchAd", param); }
    public void closeWaterFallFloatIconAd(int param) { record("closeWaterFallFloatIconAd", param); }
    public void closeWaterFallPatchAd(int param) { record("closeWaterFallPatchAd", param); }
    public void showSpecAd(int param) { record("showSpecAd", param); }
    public void showFullVideo(int param) { record("showFullVideo", param); }
    public void onQuitGame() { record("onQuitGame"); }
    public void jump(int target) { record("jump", target); }

    // A method whose Java side fails, to show a failure does not leak into later calls.
    public void explode(int param) { throw new IllegalStateException("no ad network " + param); }
}
