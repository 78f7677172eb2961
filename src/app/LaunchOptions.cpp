#include "app/LaunchOptions.h"

#include <charconv>
#include <cmath>

#include "ads/ZorTestAdsBridge.h"

namespace app {
namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end;
}

// "T,R,B,L": four whole pixel counts.
bool ParseInsets(const std::string& text, platform::Insets& out) {
    float* edges[] = {&out.top, &out.right, &out.bottom, &out.left};
    std::size_t start = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t comma = text.find(',', start);
        if ((i < 3) == (comma == std::string::npos)) return false;
        int n = 0;
        if (!ParseNumber(text.substr(start, comma - start), n) || n < 0 || n > 4096) return false;
        *edges[i] = static_cast<float>(n);
        start = comma + 1;
    }
    return true;
}

}  // namespace

const char* const kUsage =
    "usage: brickfall [--headless] [--control] [--seed N] [--prefs DIR] [--resources DIR]\n"
    "                 [--frames N] [--dt SECONDS] [--screenshot PATH] [--seconds S] [--record-bridge]\n"
    "                 [--channel NAME] [--sdk-sim] [--sdk-sim-slot SLOT=ANSWER] [--insets T,R,B,L]\n"
    "                 [--record FILE | --replay FILE]\n"
    "  --headless        no window: step --frames frames of --dt seconds on a virtual clock\n"
    "  --control         headless, driven by JSON commands on stdin (one per line)\n"
    "  --seed N          fixed random seed\n"
    "  --prefs DIR       folder of the saved preferences (headless default: memory only)\n"
    "  --resources DIR   resources folder (default: BRICKFALL_RESOURCES or next to the binary)\n"
    "  --screenshot PATH headless: save the last frame as PNG\n"
    "  --seconds S       window: close after S seconds\n"
    "  --record-bridge   a stand-in Android activity records every ad SDK call (driver: bridge_calls)\n"
    "  --channel NAME    ad channel: NONE (desktop default), OPPO, VIVO, XIAOMI, HUAWEI, TOPON, P_233, P_4399\n"
    "  --sdk-sim         a simulated ad SDK answers the game's calls: videos pay, interstitials close\n"
    "  --sdk-sim-slot SLOT=fill|fail|silent\n"
    "                    with --sdk-sim: how one slot answers (fail to fill, or never answer)\n"
    "  --insets T,R,B,L  the screen's edges a phone draws over (notch, home bar), in pixels\n"
    "  --record FILE     write this run's replay (seed, preferences, every input) to FILE\n"
    "  --replay FILE     play a replay back (in a window, or with --headless) and check its digest\n";

std::optional<LaunchOptions> ParseLaunchOptions(const std::vector<std::string>& args, std::string& error) {
    LaunchOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--control") {
            o.control = o.headless = true;
        } else if (a == "--record-bridge") {
            o.recordBridge = true;
        } else if (a == "--sdk-sim") {
            o.sdkSim = true;
        } else if (a == "--sdk-sim-slot") {
            if (!value(v)) return std::nullopt;
            int slot = 0;
            ZorTestAdsBridge::Answer answer{};
            if (!ZorTestAdsBridge::ParseSlotAnswer(v, slot, answer)) {
                error = "--sdk-sim-slot wants SLOT=fill, SLOT=fail or SLOT=silent, not \"" + v + "\"";
                return std::nullopt;
            }
            o.sdkSimSlots.push_back(v);
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--seed") {
            std::uint64_t seed = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, seed)) {
                error = "--seed wants a whole number, not \"" + v + "\"";
                return std::nullopt;
            }
            o.seed = seed;
        } else if (a == "--prefs") {
            if (!value(o.prefsDir)) return std::nullopt;
        } else if (a == "--resources") {
            if (!value(o.resourcesDir)) return std::nullopt;
        } else if (a == "--channel") {
            if (!value(v)) return std::nullopt;
            o.channel = ZorType::ParseChannel(v);
            if (!o.channel) {
                error = "--channel wants a channel name (NONE, OPPO, VIVO, XIAOMI, HUAWEI, TOPON, P_233, P_4399), not \"" +
                        v + "\"";
                return std::nullopt;
            }
        } else if (a == "--insets") {
            if (!value(v)) return std::nullopt;
            if (!ParseInsets(v, o.insets)) {
                error = "--insets wants four whole pixel counts TOP,RIGHT,BOTTOM,LEFT (0 to 4096), not \"" + v + "\"";
                return std::nullopt;
            }
        } else if (a == "--record") {
            if (!value(o.recordFile)) return std::nullopt;
        } else if (a == "--replay") {
            if (!value(o.replayFile)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return std::nullopt;
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, o.frames) || o.frames < 0) {
                error = "--frames wants a count of 0 or more, not \"" + v + "\"";
                return std::nullopt;
            }
        } else if (a == "--dt" || a == "--seconds") {
            double d = 0;
            if (!value(v)) return std::nullopt;
            const bool isDt = a == "--dt";
            if (!ParseNumber(v, d) || !std::isfinite(d) || d < 0 || (isDt && (d == 0 || d > 1))) {
                error = a + (isDt ? " wants seconds above 0 and at most 1" : " wants seconds, 0 or more") +
                        ", not \"" + v + "\"";
                return std::nullopt;
            }
            (isDt ? o.dt : o.seconds) = d;
        } else {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    if (!o.replayFile.empty() && (o.control || !o.recordFile.empty())) {
        error = "--replay plays a recorded run: it cannot be combined with --control or --record";
        return std::nullopt;
    }
    if (!o.sdkSimSlots.empty() && !o.sdkSim) {
        error = "--sdk-sim-slot needs --sdk-sim";
        return std::nullopt;
    }
    if (o.sdkSim && o.recordBridge) {
        error = "--sdk-sim and --record-bridge are two stand-ins for one activity: choose one";
        return std::nullopt;
    }
    if (!o.screenshot.empty() && !o.headless) {
        error = "--screenshot needs --headless";
        return std::nullopt;
    }
    return o;
}

}  // namespace app
