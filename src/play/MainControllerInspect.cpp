// The play screen's read-only view for the automation driver ("game").

#include <string>

#include "board/BrickPart.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "play/EndGamePanel.h"
#include "play/MainController.h"

namespace {

using nlohmann::json;

// Builds one JSON snapshot of the running game without changing it. Inspect walks the bricks and
// previews through Piece, which uses Cells and Position, then adds counters, flags and label
// texts. Coordinates are cut toward zero, so a piece sliding at row 7.6 reports row 7.
json Position(platform::Vec2 v) { return json::array({static_cast<int>(v.x), static_cast<int>(v.y)}); }

json Cells(const Brick& b) {
    json cells = json::array();
    for (const BrickPart* p : b.parts) cells.push_back(Position(b.BoardPos(*p)));
    return cells;
}

json Piece(const Brick* b) {
    // A missing piece and one without cells both read as null, so Inspect can pass currentBrick
    // before the first spawn.
    if (b == nullptr || b->parts.empty()) return nullptr;
    // Pairs that each start with a string make the JSON library build an object here, not an
    // array.
    return {{"type", b->brickType}, {"pos", Position(b->brickPos)}, {"cells", Cells(*b)}};
}

const char* StateName(MainController::GAMESTATE s) {
    switch (s) {
        case MainController::GAMESTATE::PLAYING:
            return "PLAYING";
        case MainController::GAMESTATE::PAUSED:
            return "PAUSED";
        case MainController::GAMESTATE::ENDGAME:
            return "ENDGAME";
    }
    return "PLAYING";
}

// An optional label's text, or "" without one.
std::string LabelText(const platform::Text* t) { return t != nullptr ? t->GetText() : std::string(); }

}  // namespace

nlohmann::json MainController::Inspect() const {
    json board = json::array();
    for (const Brick* b : bricks) {
        json piece = Piece(b);
        // A brick without cells keeps its entry, so the list matches bricks one for one. This must
        // come before the two flags: indexing a null value would turn it into an object lacking
        // type and position.
        if (piece.is_null()) piece = {{"type", b->brickType}, {"pos", Position(b->brickPos)}, {"cells", json::array()}};
        piece["movable"] = b->movable;
        piece["falling"] = b->falling;
        board.push_back(std::move(piece));
    }
    // Emptiness is judged by the parts, as OnHoldClick does, not by brickType.
    const bool holdEmpty = holdBrick->parts.empty();
    // SpawnABrick stores a new piece in both currentBrick and bricks, so it shows under "active"
    // and again in "bricks". Only the caption and goal banner may be absent; the other layout
    // pointers are read unchecked and must be set.
    return {
        {"state", StateName(gameState)},
        {"mode", gameMode},
        {"score", totalScore},
        {"lines", clearedLine},
        {"diff", currDiff},
        {"goal", goal},
        {"levelGoal", levelGoal},
        {"topRow", topRow},
        {"checking", checking},
        {"numFalling", numFalling},
        {"holdable", holdable},
        {"passTime", passTime},
        {"remainTime", remainTime},
        {"totalTime", totalTime},
        {"continueCount", continueCount},
        {"timeUp", timeUp},
        {"warningTime", warningTime},
        {"continueOffered", IsContinueOffered()},
        {"active", Piece(currentBrick)},
        {"shadow", Piece(shadowBrick)},
        {"next", nextBrick->brickType},
        {"next2", next2Brick->brickType},
        {"hold", holdEmpty ? json(nullptr) : json(holdBrick->brickType)},
        {"bricks", std::move(board)},
        {"labels",
         {{"score", scoreText->GetText()},
          {"level", levelText->GetText()},
          {"levelCaption", LabelText(levelCaption)},
          {"timer", timerTxt->GetText()}}},
        {"goalBanner",
         goalBanner != nullptr && goalBanner->ActiveSelf() ? json(LabelText(goalBannerTxt)) : json(nullptr)},
        {"marks", currentBrick != nullptr && currentBrick->MarksShown()},
        {"endPanel", endGamePanel->Inspect()},
    };
}
