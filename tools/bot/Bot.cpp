#include "Bot.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "Session.h"
#include "platform/Engine.h"
#include "platform/Node.h"

namespace bot {

namespace {

using nlohmann::json;

constexpr int kFramesPerSecond = 60;
constexpr int kStrongFramesPerInput = kFramesPerSecond / 10;
constexpr int kOrdinaryFramesPerInput = 9;   // 6.7 a second
constexpr int kOrdinaryReactionFrames = 18;  // 0.3 s from a new piece to the first input
constexpr int kSpawnColumn = 5;
constexpr int kSpawnRow = 19;
// Prefer the held piece only when it is clearly better: a swap costs an input.
constexpr double kHoldMargin = 0.05;

Cell CellOf(const json& v) { return {v.at(0).get<int>(), v.at(1).get<int>()}; }

std::vector<Cell> CellsOf(const json& piece) {
    std::vector<Cell> cells;
    for (const json& c : piece.at("cells")) cells.push_back(CellOf(c));
    std::sort(cells.begin(), cells.end());
    return cells;
}

Piece PieceOf(const json& view) {
    Piece p;
    p.type = view.at("type").get<int>();
    p.pos = CellOf(view.at("pos"));
    for (const json& c : view.at("cells")) {
        const Cell cell = CellOf(c);
        p.offsets.emplace_back(cell.first - p.pos.first, cell.second - p.pos.second);
    }
    return p;
}

const char* KeyFor(Move m) {
    switch (m) {
        case Move::Left:
            return "Left";
        case Move::Right:
            return "Right";
        case Move::Rotate:
            return "Up";
        case Move::Down:
            return "Down";
    }
    return "Up";
}

// What the bot reads off the play screen's view each time it looks.
struct Look {
    std::string state;
    int mode = 0;
    bool live = false;  // a piece the player steers
    Piece active;
    Board board;  // every cell but the live piece's
    std::set<Cell> staticCells;
    std::optional<int> hold;
    std::optional<int> next;
    std::optional<int> next2;
    bool holdable = false;
    int topRow = 0;
    int score = 0;
    int lines = 0;
    double remainTime = 0.0;
    double totalTime = 0.0;
    bool offered = false;  // a continue is on offer
};

std::optional<Look> Read(platform::Engine& engine) {
    const json views = engine.Inspect();
    const auto game = views.find("game");
    if (game == views.end() || !game->is_object()) return std::nullopt;
    const json& g = *game;
    Look look;
    look.state = g.at("state").get<std::string>();
    look.mode = g.at("mode").get<int>();
    look.holdable = g.at("holdable").get<bool>();
    look.topRow = g.at("topRow").get<int>();
    look.score = g.at("score").get<int>();
    look.lines = g.at("lines").get<int>();
    look.remainTime = g.at("remainTime").get<double>();
    look.totalTime = g.at("totalTime").get<double>();
    look.offered = g.at("continueOffered").get<bool>();
    if (g.at("hold").is_number_integer()) look.hold = g.at("hold").get<int>();
    if (g.at("next").is_number_integer()) look.next = g.at("next").get<int>();
    if (g.at("next2").is_number_integer()) look.next2 = g.at("next2").get<int>();
    std::vector<Cell> activeCells;
    if (!g.at("active").is_null()) {
        look.active = PieceOf(g.at("active"));
        activeCells = CellsOf(g.at("active"));
    }
    for (const json& b : g.at("bricks")) {
        const std::vector<Cell> cells = CellsOf(b);
        const bool steered =
            b.at("movable").get<bool>() && !b.at("falling").get<bool>() && !activeCells.empty() && cells == activeCells;
        if (steered) {
            look.live = true;
            continue;
        }
        const bool pre = b.at("type").get<int>() == kStaticType;
        for (const Cell& c : cells) {
            look.board.Add(c);
            if (pre) look.staticCells.insert(c);
        }
    }
    return look;
}

struct Choice {
    bool hold = false;
    Placement placement;
    double score = -std::numeric_limits<double>::infinity();
};

// How many of its best places for a piece a model looks at again with the next piece on top.
std::size_t LookAheadOf(Model model) {
    switch (model) {
        case Model::Careful:
            return 6;
        case Model::Holder:
            return std::numeric_limits<std::size_t>::max();
        case Model::Greedy:
            return 0;
    }
    return 0;
}

double Rank(const Board& board, const Placement& p, const std::set<Cell>& pre, const Weights& w) {
    return Score(Judge(board, p.rested, pre), w) - 0.001 * static_cast<double>(p.moves.size());
}

// The best place for `piece`, judged by the board it leaves and, when the next
// piece is known, by the best place that one then finds from each of the
// `lookAhead` best.
// `next` is the next piece's type, or kUnknown.
constexpr int kUnknown = -1;

std::optional<Choice> Best(const Board& board, const Piece& piece, const std::set<Cell>& pre, const Weights& w,
                           int next, int topRow, std::size_t lookAhead) {
    std::vector<std::pair<double, Placement>> ranked;
    for (Placement& p : ReachablePlacements(board, piece)) ranked.emplace_back(Rank(board, p, pre, w), std::move(p));
    if (ranked.empty()) return std::nullopt;
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    if (next == kUnknown || lookAhead == 0) return Choice{false, ranked.front().second, ranked.front().first};

    std::optional<Choice> best;
    for (std::size_t i = 0; i < ranked.size() && i < lookAhead; ++i) {
        const Placement& first = ranked[i].second;
        const Features f1 = Judge(board, first.rested, pre);
        if (f1.toppedOut) continue;
        std::set<Cell> left = pre;
        const Board after = Landed(board, first.rested, left);
        int top = topRow;
        for (const Cell& c : first.rested.Cells()) top = std::max(top, c.second);
        const Piece second = SpawnedPiece(next, {kSpawnColumn, std::max(top + 2, kSpawnRow)});
        double value = -1e9;
        for (const Placement& p : ReachablePlacements(after, second)) {
            Features f2 = Judge(after, p.rested, left);
            // Both pieces' clears count, and the first one's sooner.
            f2.rowsCleared += f1.rowsCleared;
            f2.staticCleared += f1.staticCleared + f1.staticCleared / 2;
            value = std::max(value, Score(f2, w));
        }
        value -= 0.001 * static_cast<double>(first.moves.size());
        if (!best || value > best->score) best = Choice{false, first, value};
    }
    if (!best) return Choice{false, ranked.front().second, ranked.front().first};
    return best;
}

}  // namespace

namespace {

// Each model's and pace's name on the command line and in the results.
constexpr std::pair<Model, const char*> kModelNames[] = {
    {Model::Careful, "careful"}, {Model::Holder, "holder"}, {Model::Greedy, "greedy"}};
constexpr std::pair<Pace, const char*> kPaceNames[] = {
    {Pace::Strong, "strong"}, {Pace::Ordinary, "ordinary"}, {Pace::Full, "full"}};

template <class E, std::size_t N>
bool FromName(const std::pair<E, const char*> (&names)[N], const std::string& text, E& out) {
    for (const auto& [value, name] : names) {
        if (text != name) continue;
        out = value;
        return true;
    }
    return false;
}

template <class E, std::size_t N>
const char* NameOf(const std::pair<E, const char*> (&names)[N], E value) {
    for (const auto& [v, name] : names)
        if (v == value) return name;
    return names[0].second;
}

}  // namespace

bool ParseModel(const std::string& text, Model& out) { return FromName(kModelNames, text, out); }

const char* ModelName(Model model) { return NameOf(kModelNames, model); }

bool ParsePace(const std::string& text, Pace& out) {
    // "human" is what the strong pace was called first.
    return FromName(kPaceNames, text == "human" ? std::string("strong") : text, out);
}

const char* PaceName(Pace pace) { return NameOf(kPaceNames, pace); }

int Bot::FramesPerInput() const {
    switch (options_.pace) {
        case Pace::Strong:
            return kStrongFramesPerInput;
        case Pace::Ordinary:
            return kOrdinaryFramesPerInput;
        case Pace::Full:
            return 1;
    }
    return 1;
}

void Bot::Frames(int n) {
    Release();
    Step(n);
}

void Bot::Step(int n) {
    if (n > 0) session_.Command(R"({"cmd":"frames","n":)" + std::to_string(n) + "}");
}

void Bot::Send(const std::string& key, bool down) {
    session_.Command(R"({"cmd":"key","key":")" + key + R"(","event":")" + (down ? "down" : "up") + "\"}");
}

void Bot::Release() {
    if (held_.empty()) return;
    Send(held_, false);
    held_.clear();
}

// Down for one frame, then up. At full speed the key goes up in the frame the
// next one goes down (another key: the same key is never pressed in the frame
// it is let go), so an input costs one frame.
void Bot::Tap(const char* key) {
    const std::string k = key;
    if (!held_.empty()) {
        const bool same = held_ == k;
        Release();
        if (same) Step(1);
    }
    Send(k, true);
    Step(1);
    ++inputs_;
    if (options_.pace != Pace::Full) {
        Send(k, false);
        Step(FramesPerInput() - 1);
    } else {
        held_ = k;
    }
}

// Holds the soft drop until the piece is `rows` lower (to slide in under an overhang).
void Bot::SoftDrop(int rows) {
    platform::Engine& engine = session_.Engine();
    const auto row = [&engine]() -> std::optional<int> {
        const std::optional<Look> look = Read(engine);
        if (!look || !look->live) return std::nullopt;
        return look->active.pos.second;
    };
    Release();
    const std::optional<int> from = row();
    if (!from) return;
    session_.Command(R"({"cmd":"key","key":"Down","event":"down"})");
    ++inputs_;
    for (int frames = 0; frames < kFramesPerSecond * 5; ++frames) {
        Frames(1);
        const std::optional<int> now = row();
        if (!now || *now <= *from - rows) break;
    }
    session_.Command(R"({"cmd":"key","key":"Down","event":"up"})");
    Frames(FramesPerInput());
}

void Bot::Click(const char* node) {
    session_.Command(std::string(R"({"cmd":"click","node":")") + node + "\"}");
    Frames(options_.pace == Pace::Full ? 2 : FramesPerInput());
    ++inputs_;
}

bool Bot::Active(const char* node) {
    platform::Node* n = session_.Engine().FindNode(node);
    return n != nullptr && n->ActiveInHierarchy();
}

void Bot::StartClassic() {
    Frames(2);
    // The home screen: choose classic, then Play.
    Click("classicBtn");
    Frames(2);
    Click("playBtn");
    Frames(2);
}

void Bot::StartLevel(int world, int level) {
    const auto set = [this](const std::string& key, int value) {
        session_.Command(R"({"cmd":"setpref","key":")" + key + R"(","value":)" + std::to_string(value) +
                         R"(,"type":"int","protected":true})");
    };
    Frames(1);
    set("game_mode", 1);
    // A fresh wallet pays for the first continue only; a bot told to take more brings the coins.
    if (options_.maxContinues > 1) set("coins", 1000);
    set("current_world", world);
    set("current_level_world_" + std::to_string(world), level);
    session_.Command(R"({"cmd":"load","scene":2})");
    Frames(2);
}

GameResult Bot::Play() {
    platform::Engine& engine = session_.Engine();
    GameResult result;
    const long long start = engine.time().frameCount;
    const long long limit = static_cast<long long>(options_.maxSeconds * kFramesPerSecond);
    bool planned = false;
    bool dropped = false;
    bool reacted = false;   // the reaction to the piece in play is over
    bool answered = false;  // the continue dialog on screen has had its answer
    Choice plan;
    const std::size_t lookAhead = LookAheadOf(options_.model);
    const Weights weights = options_.model == Model::Greedy ? OnePieceWeights() : options_.weights;
    const bool holds = options_.useHold && options_.model != Model::Greedy;
    const double holdMargin = options_.model == Model::Holder ? 0.0 : kHoldMargin;
    const auto finish = [&](const Look& look, std::string why) {
        result.score = look.score;
        result.lines = look.lines;
        result.remainTime = look.remainTime;
        result.usedTime = look.totalTime - look.remainTime;
        result.frames = engine.time().frameCount - start;
        result.inputs = inputs_;
        result.why = std::move(why);
        return result;
    };

    for (;;) {
        const std::optional<Look> seen = Read(engine);
        if (!seen) {
            if (engine.time().frameCount - start > limit) return finish(Look{}, "no play screen");
            Frames(1);
            continue;
        }
        const Look& look = *seen;
        if (engine.time().frameCount - start > limit) return finish(look, "out of time for the bot");
        if (Active("continuePanel")) {
            // The classic offer.
            if (result.continues < options_.maxContinues) {
                ++result.continues;
                Click("continueBtn");
            } else {
                Click("giveUpBtn");
            }
            continue;
        }
        if (look.offered && !answered) {
            // The challenge offer: more time for coins. It stays up while it closes.
            answered = true;
            if (result.continues < options_.maxContinues) {
                ++result.continues;
                Click("yesBtn");
            } else {
                Click("noBtn");
            }
            continue;
        }
        if (!look.offered) answered = false;
        if (look.state == "ENDGAME") {
            result.ended = true;
            result.completed = look.mode == 1 && look.staticCells.empty();
            return finish(look, result.completed ? "cleared" : look.remainTime <= 0.0 ? "time up" : "topped out");
        }
        if (look.state == "PAUSED") {
            Tap("Escape");
            continue;
        }
        if (!look.live) {
            // Landing, clearing or waiting for the next piece.
            if (dropped) ++result.pieces;
            dropped = planned = reacted = false;
            Frames(1);
            continue;
        }
        if (dropped) {
            // Each hard drop waited out: the piece falls and rests by itself.
            Frames(1);
            continue;
        }
        if (options_.maxPieces > 0 && result.pieces >= options_.maxPieces) return finish(look, "piece limit");

        if (!reacted) {
            // A player looks at a new piece before the first key.
            reacted = true;
            if (options_.pace == Pace::Ordinary) {
                Frames(kOrdinaryReactionFrames);
                continue;
            }
        }
        if (!planned) {
            std::optional<Choice> best = Best(look.board, look.active, look.staticCells, weights,
                                              look.next.value_or(kUnknown), look.topRow, lookAhead);
            if (holds && look.holdable) {
                const std::optional<int> other = look.hold ? look.hold : look.next;
                if (other && *other != look.active.type) {
                    const Piece swapped = SpawnedPiece(*other, {kSpawnColumn, std::max(look.topRow + 2, kSpawnRow)});
                    // A swap from an empty hold brings in the next piece, and the one after it follows.
                    // The careful player does not look that far.
                    const std::optional<int> after =
                        look.hold ? look.next : options_.model == Model::Holder ? look.next2 : std::nullopt;
                    std::optional<Choice> alt = Best(look.board, swapped, look.staticCells, weights,
                                                     after.value_or(kUnknown), look.topRow, lookAhead);
                    if (alt && (!best || alt->score > best->score + holdMargin)) {
                        alt->hold = true;
                        best = alt;
                    }
                }
            }
            if (!best) {
                Tap("Space");
                dropped = true;
                continue;
            }
            plan = *best;
            planned = true;
        }
        if (plan.hold) {
            Tap("F");
            planned = reacted = false;  // a new piece: plan again, without the hold
            continue;
        }
        std::optional<std::vector<Move>> path = PathTo(look.board, look.active, plan.placement.rested);
        if (!path) {
            // It fell past where the plan needed it: choose again from here.
            planned = false;
            std::optional<Choice> again = Best(look.board, look.active, look.staticCells, weights,
                                               look.next.value_or(kUnknown), look.topRow, lookAhead);
            if (!again) {
                Tap("Space");
                dropped = true;
                continue;
            }
            plan = *again;
            planned = true;
            path = PathTo(look.board, look.active, plan.placement.rested);
            if (!path) path = std::vector<Move>{};
        }
        const auto downs = static_cast<int>(
            std::find_if(path->begin(), path->end(), [](Move m) { return m != Move::Down; }) - path->begin());
        if (downs == static_cast<int>(path->size())) {
            // Straight down from here: the hard drop lands it there.
            Tap("Space");
            dropped = true;
            continue;
        }
        if (downs > 0) {
            SoftDrop(downs);
            continue;
        }
        Tap(KeyFor(path->front()));
    }
}

}  // namespace bot
