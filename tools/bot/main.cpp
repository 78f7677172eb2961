// brickfall-bot: plays the real game headless through the driver. One game
// (classic, or a challenge level), or the level proof: every shipped level
// over some seeds at full speed, naming each level it could not complete.

#include <charconv>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Bot.h"
#include "Session.h"
#include "platform/Resources.h"

namespace {

const char* const kUsage =
    "usage: brickfall-bot [--classic | --level W-L | --proof] [--seed N] [--seeds N] [--levels W-L,...]\n"
    "                     [--pace strong|ordinary|full] [--model careful|holder|greedy] [--continues N] [--pieces N] [--resources DIR]\n"
    "                     [--record FILE] [--json]\n"
    "  --classic         one classic game from the home screen (the default)\n"
    "  --level W-L       one challenge level, world W, level L\n"
    "  --proof           every level (or --levels) over seeds 1..--seeds at the strong pace; exit 1 naming\n"
    "                    the levels not completed. One continue on levels 4-16 to 4-20, none elsewhere\n"
    "  --pace            strong (or human): at most 10 inputs a second; ordinary: 0.3 s to react to each\n"
    "                    piece, then 6.7 inputs a second; full: as fast as the game takes them (the default\n"
    "                    for one game; the proof plays at the strong pace unless told)\n"
    "  --model           how the player chooses a place: careful (the default) looks again at its six best\n"
    "                    places with the next piece on top and holds when that is clearly better; holder\n"
    "                    swaps with the hold whenever that does any better and looks ahead from every\n"
    "                    place; greedy takes the best place for the piece in hand, no hold, no look-ahead\n"
    "  --continues N     continues to take when offered (default 0; a level: what the proof allows)\n"
    "  --pieces N        stop after N pieces\n"
    "  --record FILE     write the game's replay (one game only)\n"
    "  --json            one JSON object per game instead of the text line\n"
    "  --weights H,R,O,B,S  the careful and holder players' board score: height, rows, holes, bumpiness, the\n"
    "                    level's cells cleared (the greedy player keeps its one-piece score)\n";

constexpr int kWorlds = 4;
constexpr int kLevelsPerWorld = 20;

struct Level {
    int world = 0, level = 0;
    std::string Name() const { return std::to_string(world) + "-" + std::to_string(level); }
};

bool ParseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end;
}

bool ParseLevel(const std::string& text, Level& out) {
    const auto dash = text.find('-');
    return dash != std::string::npos && ParseInt(text.substr(0, dash), out.world) &&
           ParseInt(text.substr(dash + 1), out.level) && out.world >= 1 && out.world <= kWorlds && out.level >= 1 &&
           out.level <= kLevelsPerWorld;
}

std::string Json(const std::string& game, int seed, const bot::BotOptions& o, const bot::GameResult& r) {
    return nlohmann::json{{"game", game},
                          {"seed", seed},
                          {"pace", bot::PaceName(o.pace)},
                          {"model", bot::ModelName(o.model)},
                          {"completed", r.completed},
                          {"why", r.why},
                          {"pieces", r.pieces},
                          {"inputs", r.inputs},
                          {"continues", r.continues},
                          {"score", r.score},
                          {"lines", r.lines},
                          {"remainTime", r.remainTime},
                          {"usedTime", r.usedTime},
                          {"frames", r.frames}}
        .dump();
}

std::string Describe(const bot::GameResult& r) {
    std::string s = r.why + ", score " + std::to_string(r.score) + ", " + std::to_string(r.lines) + " rows, " +
                    std::to_string(r.pieces) + " pieces, " + std::to_string(r.inputs) + " inputs, " +
                    std::to_string(r.frames) + " frames";
    if (r.continues > 0) s += ", " + std::to_string(r.continues) + " continue(s)";
    if (r.completed) s += ", " + std::to_string(static_cast<int>(r.remainTime)) + " s left";
    return s;
}

// The rule of the proof: one continue allowed on the last five levels of the last world.
int ContinuesAllowed(const Level& l) { return l.world == kWorlds && l.level > kLevelsPerWorld - 5 ? 1 : 0; }

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    bool proof = false, json = false, paceGiven = false, continuesGiven = false;
    std::optional<Level> one;
    std::vector<Level> levels;
    int seed = 1, seeds = 1, continues = 0, pieces = 0;
    bot::BotOptions options;
    bot::SessionOptions session;
    session.resources = platform::Resources::DefaultRoot(argv[0]);
    if (const char* env = std::getenv("BRICKFALL_RESOURCES"); env != nullptr && *env != '\0') session.resources = env;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) {
                std::cerr << "brickfall-bot: " << a << " needs a value\n" << kUsage;
                std::exit(2);
            }
            return args[++i];
        };
        const auto number = [&](int& out) {
            const std::string v = value();
            if (!ParseInt(v, out) || out < 0) {
                std::cerr << "brickfall-bot: " << a << " wants a whole number, not \"" << v << "\"\n";
                std::exit(2);
            }
        };
        if (a == "--classic") {
            one.reset();
        } else if (a == "--proof") {
            proof = true;
        } else if (a == "--level") {
            Level l;
            if (!ParseLevel(value(), l)) {
                std::cerr << "brickfall-bot: --level wants W-L (world 1-4, level 1-20)\n";
                return 2;
            }
            one = l;
        } else if (a == "--levels") {
            std::string list = value();
            for (std::size_t at = 0; at <= list.size();) {
                const auto comma = std::min(list.find(',', at), list.size());
                Level l;
                if (!ParseLevel(list.substr(at, comma - at), l)) {
                    std::cerr << "brickfall-bot: --levels wants W-L,W-L,...\n";
                    return 2;
                }
                levels.push_back(l);
                at = comma + 1;
            }
        } else if (a == "--seed") {
            number(seed);
        } else if (a == "--seeds") {
            number(seeds);
        } else if (a == "--continues") {
            number(continues);
            continuesGiven = true;
        } else if (a == "--pieces") {
            number(pieces);
        } else if (a == "--pace") {
            if (!bot::ParsePace(value(), options.pace)) {
                std::cerr << "brickfall-bot: --pace is strong, ordinary or full\n";
                return 2;
            }
            paceGiven = true;
        } else if (a == "--model") {
            if (!bot::ParseModel(value(), options.model)) {
                std::cerr << "brickfall-bot: --model is careful, holder or greedy\n";
                return 2;
            }
        } else if (a == "--json") {
            json = true;
        } else if (a == "--resources") {
            session.resources = value();
        } else if (a == "--record") {
            session.record = value();
        } else if (a == "--weights") {
            const std::string v = value();
            double* fields[] = {&options.weights.height, &options.weights.rows, &options.weights.holes,
                                &options.weights.bumpiness, &options.weights.staticCleared};
            std::size_t at = 0;
            for (double* f : fields) {
                const auto comma = std::min(v.find(',', at), v.size());
                const std::string part = v.substr(at, comma - at);
                const auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), *f);
                if (part.empty() || ec != std::errc{} || ptr != part.data() + part.size()) {
                    std::cerr << "brickfall-bot: --weights wants five numbers, H,R,O,B,S\n";
                    return 2;
                }
                at = comma + 1;
            }
        } else if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else {
            std::cerr << "brickfall-bot: unknown option \"" << a << "\"\n" << kUsage;
            return 2;
        }
    }
    options.maxPieces = pieces;

    try {
        if (!proof) {
            session.seed = static_cast<std::uint64_t>(seed);
            bot::Session game(session);
            bot::BotOptions o = options;
            o.maxContinues = one && !continuesGiven ? ContinuesAllowed(*one) : continues;
            bot::Bot player(game, o);
            if (one)
                player.StartLevel(one->world, one->level);
            else
                player.StartClassic();
            const bot::GameResult r = player.Play();
            const std::string name = one ? one->Name() : std::string("classic");
            const std::string digest = game.Finish();
            if (json)
                std::cout << Json(name, seed, options, r) << std::endl;
            else
                std::cout << name << " seed " << seed << ": " << Describe(r) << "\ndigest: " << digest << std::endl;
            return one && !r.completed ? 1 : 0;
        }

        if (levels.empty())
            for (int w = 1; w <= kWorlds; ++w)
                for (int l = 1; l <= kLevelsPerWorld; ++l) levels.push_back({w, l});
        if (!session.record.empty()) {
            std::cerr << "brickfall-bot: --record takes one game, not the proof\n";
            return 2;
        }
        if (!paceGiven) options.pace = bot::Pace::Strong;
        std::vector<std::string> failed;
        for (const Level& l : levels) {
            std::string why;
            for (int s = 1; s <= seeds; ++s) {
                session.seed = static_cast<std::uint64_t>(s);
                bot::Session game(session);
                bot::BotOptions o = options;
                o.maxContinues = ContinuesAllowed(l);
                bot::Bot player(game, o);
                player.StartLevel(l.world, l.level);
                const bot::GameResult r = player.Play();
                if (json)
                    std::cout << Json(l.Name(), s, options, r) << std::endl;
                else
                    std::cout << l.Name() << " seed " << s << ": " << Describe(r) << std::endl;
                if (!r.completed) why += (why.empty() ? "" : "; ") + ("seed " + std::to_string(s) + " " + r.why);
            }
            if (!why.empty()) failed.push_back(l.Name() + " (" + why + ")");
        }
        std::cout << "proof: " << levels.size() - failed.size() << " of " << levels.size() << " levels completed over "
                  << seeds << " seed(s)" << std::endl;
        if (failed.empty()) return 0;
        std::cout << "not completed:";
        for (const std::string& f : failed) std::cout << "\n  " << f;
        std::cout << std::endl;
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "brickfall-bot: " << e.what() << "\n";
        return 1;
    }
}
