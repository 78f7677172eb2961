#pragma once

// The bot: plays the real game through its real input (keys sent through the
// automation driver, the way a player's keyboard reaches the engine), reading
// the board from the play screen's view. For each piece it searches every
// place the piece (or the held one) can reach, scores the board each leaves
// and steers there, at a player's pace or as fast as the game allows.

#include <string>

#include "BoardModel.h"

namespace bot {

class Session;

enum class Pace {
    Strong,    // a strong player: at most 10 inputs a second
    Ordinary,  // an ordinary player: 0.3 s to react to each piece, then about 6.7 inputs a second
    Full,      // an input every frame
};

// "strong" (or "human"), "ordinary", "full"; false for anything else.
bool ParsePace(const std::string& text, Pace& out);
const char* PaceName(Pace pace);

// How a player chooses where a piece goes. Players differ in this as much as
// in pace, so the level curve is measured with each of them.
enum class Model {
    Careful,  // looks again at its six best places with the next piece on top; holds when that is clearly better
    Holder,   // swaps with the hold whenever the other piece does any better; looks ahead from every place
    Greedy,   // the best place for the piece in hand alone: no hold, no look-ahead
};

// "careful", "holder", "greedy"; false for anything else.
bool ParseModel(const std::string& text, Model& out);
const char* ModelName(Model model);

struct BotOptions {
    Pace pace = Pace::Full;
    Model model = Model::Careful;
    Weights weights;
    bool useHold = true;  // false: never hold, whatever the model
    int maxContinues = 0;        // continues taken when offered; declined after that
    double maxSeconds = 1200.0;  // game time before the bot gives up on a game
    int maxPieces = 0;           // 0: no limit (a classic game stops at its top-out)
};

struct GameResult {
    bool ended = false;      // the game showed its end
    bool completed = false;  // a challenge level was cleared
    int pieces = 0;
    int inputs = 0;
    int continues = 0;
    int score = 0;
    int lines = 0;
    double remainTime = 0.0;
    double usedTime = 0.0;  // game time played: the time given (with continues) less what was left
    long long frames = 0;
    std::string why;  // how the game came to an end, or why the bot stopped
};

class Bot {
public:
    Bot(Session& session, BotOptions options) : session_(session), options_(options) {}

    // From the home screen, as a player: the classic button.
    void StartClassic();
    // A challenge level through the stored keys, then the play screen.
    void StartLevel(int world, int level);
    // Plays until the game ends (or a limit is reached).
    GameResult Play();

private:
    // Steps frames, letting go of a key still down first.
    void Frames(int n);
    void Step(int n);
    void Send(const std::string& key, bool down);
    void Release();
    void Tap(const char* key);
    void SoftDrop(int rows);
    void Click(const char* node);
    bool Active(const char* node);
    int FramesPerInput() const;

    Session& session_;
    BotOptions options_;
    int inputs_ = 0;
    std::string held_;  // a tapped key not yet let go (full speed)
};

}  // namespace bot
