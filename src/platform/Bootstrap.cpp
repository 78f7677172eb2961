/*
 * Assembles the engine's services, picking real or simulated ones from the options and the devices
 * passed in. The log comes first because preferences, key loading, resources and the default
 * device are built with it.
 */
#include "platform/Bootstrap.h"

#include <random>

namespace platform {

Services MakeServices(const BootOptions& options, std::unique_ptr<AudioDevice> audio, std::unique_ptr<Device> device) {
    Services s;
    s.log = std::make_unique<Log>(options.echoLog);
    if (options.virtualClock)
        s.clock = std::make_unique<VirtualClock>();
    else
        s.clock = std::make_unique<SystemClock>();

    // An empty folder has to stay an empty path: joined with the name, it would point at
    // prefs.json in the working directory.
    const auto file = options.prefsDir.empty() ? std::filesystem::path{} : options.prefsDir / "prefs.json";
    s.prefs = std::make_unique<Prefs>(file, *s.log);
    ProtectedPrefs::Key key{};
    const auto keyFile = options.prefsDir.empty() ? std::filesystem::path{} : options.prefsDir / "prefs.key";
    if (auto loaded = ProtectedPrefs::LoadOrCreateKey(keyFile, *s.log)) key = *loaded;
    s.protectedPrefs = std::make_unique<ProtectedPrefs>(*s.prefs, key);

    s.resources = std::make_unique<Resources>(options.resourcesDir, *s.log);
    s.audio = audio ? std::move(audio) : std::make_unique<SilentAudioDevice>();
    s.web = MakeCurlWebClient();
    s.java = std::make_unique<NullJavaBridge>();
    s.device = device ? std::move(device) : std::make_unique<DesktopDevice>(*s.log, options.headless, Vec2{1080, 1920});
    // The optional is tested for presence, not value, so an explicit seed of 0 is kept.
    s.seed = options.seed ? *options.seed : std::random_device{}();
    return s;
}

}  // namespace platform
