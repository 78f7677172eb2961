// brickfall-soak: classic games one after another in one process, continues
// taken and declined, the end panel left home or to a replay; a line per game
// with its memory, and exit 1 when the live heap did not stay flat.

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "Soak.h"
#include "platform/Resources.h"

namespace {

const char* const kUsage =
    "usage: brickfall-soak [--games N] [--seed N] [--bot-pieces N] [--flat-from N] [--tolerance KB]\n"
    "                      [--leak-check-every N] [--report FILE] [--resources DIR]\n"
    "  --games N           classic games to play (default 200)\n"
    "  --seed N            the game's random seed (default 1)\n"
    "  --bot-pieces N      pieces the bot places in each game before it drops the rest carelessly (default 4)\n"
    "  --flat-from N       the game whose live heap is the baseline (default 10)\n"
    "  --tolerance KB      how far the live heap may rise from the baseline (default 256)\n"
    "  --leak-check-every N  games between leak checks in a sanitizer build (default 50; 0: only at exit)\n"
    "  --report FILE       also write the games as a tab-separated table\n";

bool ParseInt(const std::string& text, long long& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end;
}

std::string Mb(std::size_t bytes) {
    const long long tenths = static_cast<long long>((bytes * 10 + 512 * 1024) / (1024 * 1024));
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " MiB";
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    bot::SoakOptions options;
    options.resources = platform::Resources::DefaultRoot(argv[0]);
    if (const char* env = std::getenv("BRICKFALL_RESOURCES"); env != nullptr && *env != '\0') options.resources = env;
    std::string reportPath;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) {
                std::cerr << "brickfall-soak: " << a << " needs a value\n" << kUsage;
                std::exit(2);
            }
            return args[++i];
        };
        const auto number = [&](long long low) {
            const std::string v = value();
            long long n = 0;
            if (!ParseInt(v, n) || n < low || n > 1000000000) {
                std::cerr << "brickfall-soak: " << a << " wants a whole number from " << low << ", not \"" << v
                          << "\"\n";
                std::exit(2);
            }
            return n;
        };
        if (a == "--games") {
            options.games = static_cast<int>(number(1));
        } else if (a == "--seed") {
            options.seed = static_cast<std::uint64_t>(number(0));
        } else if (a == "--bot-pieces") {
            options.botPieces = static_cast<int>(number(1));
        } else if (a == "--flat-from") {
            options.flatFrom = static_cast<int>(number(1));
        } else if (a == "--tolerance") {
            options.tolerance = static_cast<std::size_t>(number(0)) * 1024;
        } else if (a == "--leak-check-every") {
            options.leakCheckEvery = static_cast<int>(number(0));
        } else if (a == "--report") {
            reportPath = value();
        } else if (a == "--resources") {
            options.resources = value();
        } else if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else {
            std::cerr << "brickfall-soak: unknown option \"" << a << "\"\n" << kUsage;
            return 2;
        }
    }
    if (options.flatFrom >= options.games) {
        std::cerr << "brickfall-soak: --flat-from must come before the last game\n";
        return 2;
    }

    std::ofstream report;
    if (!reportPath.empty()) {
        report.open(reportPath);
        if (!report) {
            std::cerr << "brickfall-soak: cannot write " << reportPath << "\n";
            return 1;
        }
        report << "game\tpieces\tscore\trows\tcontinues\texit\tframes\theap\trss\thwm\n";
    }

    std::cout << "soak: " << options.games << " classic games, seed " << options.seed << ", live heap from the "
              << bot::HeapSource() << std::endl;
    const auto started = std::chrono::steady_clock::now();
    try {
        const bot::SoakResult r = bot::RunSoak(options, [&](const bot::GameRecord& g) {
            std::cout << bot::Describe(g) << std::endl;
            if (report)
                report << g.game << '\t' << g.pieces << '\t' << g.score << '\t' << g.lines << '\t' << g.continues
                       << '\t' << (g.plan.exit == bot::Exit::Replay ? "replay" : "home") << '\t' << g.frames << '\t'
                       << g.memory.heap << '\t' << g.memory.rss << '\t' << g.memory.hwm << std::endl;
        });
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        long long pieces = 0;
        for (const bot::GameRecord& g : r.games) pieces += g.pieces;
        const bot::GameRecord& base = r.games[static_cast<std::size_t>(options.flatFrom - 1)];
        const bot::GameRecord& last = r.games.back();
        std::cout << "soak: " << r.games.size() << " games, " << pieces << " pieces in " << static_cast<long long>(wall)
                  << " s; live heap " << Mb(base.memory.heap) << " after game " << base.game << ", "
                  << Mb(last.memory.heap) << " after game " << last.game << "; RSS " << Mb(last.memory.rss) << ", peak "
                  << Mb(last.memory.hwm) << std::endl;
        std::cout << "soak: " << (r.verdict.flat ? "flat" : "NOT flat") << ": " << r.verdict.why << std::endl;
        if (r.leakChecksFailed > 0)
            std::cout << "soak: " << r.leakChecksFailed << " leak check(s) found leaks" << std::endl;
        return r.verdict.flat && r.leakChecksFailed == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "brickfall-soak: " << e.what() << "\n";
        return 1;
    }
}
