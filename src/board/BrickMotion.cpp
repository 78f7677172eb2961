// The per-frame step of a piece, its single moves, rotation and loose falls.

#include <algorithm>
#include <cmath>

#include "board/Brick.h"
#include "board/BrickHost.h"
#include "board/BrickPart.h"
#include "board/PieceArt.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/Timer.h"
#include "progress/PlaySfx.h"

using platform::Vec2;

namespace {

constexpr Vec2 kDown{0, -1};
constexpr Vec2 kLeft{-1, 0};
constexpr Vec2 kRight{1, 0};
// A frame long enough to need more passes than this is a stall, not play.
constexpr int kMaxPasses = 10000;

// The wall clock as local time, as the moves have always been timed.
double Now() { return platform::Engine::instance->LocalWallSeconds(); }

}  // namespace

void Brick::Start() { Begin(); }

void Brick::Begin() {
    if (begun_) return;
    begun_ = true;
    speed = normalSpeed;
    lastMoveDownTime = 0.0;
    lastMoveTime = 0.0;
    falling = false;
}

void Brick::Update() {
    // Settled cells are most of the board: they leave before the host is asked
    // (Start has begun every piece that gets here).
    if (!movable && !falling) return;
    const BrickHost* host = Host();
    if (host == nullptr || !host->IsPlaying() || isShadow) return;
    const platform::Time& time = GetEngine().time();
    if (time.timeScale == 0.0f || GetNode().IsMarkedForDestroy()) return;
    Begin();

    const double quotient = static_cast<double>(time.deltaTime) / static_cast<double>(speed);
    int passes = 1;
    if (std::isfinite(quotient)) passes = static_cast<int>(std::clamp(quotient, 1.0, static_cast<double>(kMaxPasses)));
    for (int i = 0; i < passes; ++i)
        if (!StepPass(Now())) break;
}

bool Brick::StepPass(double now) {
    if (!movable && !falling) return true;
    const BrickHost& host = *Host();

    if (LowestRow() > 0 && host.CanMove(*this, kDown)) {
        if (now - lastMoveDownTime > speed) {
            MoveDown();
            lastMoveDownTime = now;
        }
    } else {
        const double restDelay = falling ? LOOSE_REST_DELAY : REST_DELAY;
        if (now - lastMoveTime > restDelay) {
            ComeToRest();
            return false;
        }
    }
    if (!movable) return true;

    if (leftPress && (leftFirst || now - lastMoveLeftTime > leftSpeed) && brickPos.x + botLeft.x > 0 &&
        host.CanMove(*this, kLeft)) {
        leftSpeed = leftFirst ? FIRST_SIDE_REPEAT : SIDE_REPEAT;
        leftFirst = false;
        MoveLeft();
        lastMoveLeftTime = now;
    }
    if (rightPress && (rightFirst || now - lastMoveRightTime > rightSpeed) &&
        brickPos.x + topRight.x < static_cast<float>(BrickHost::NUM_COL - 1) && host.CanMove(*this, kRight)) {
        rightSpeed = rightFirst ? FIRST_SIDE_REPEAT : SIDE_REPEAT;
        rightFirst = false;
        MoveRight();
        lastMoveRightTime = now;
    }
    return true;
}

void Brick::ComeToRest() {
    // The settling starts here, not after the highlight: a time-up in between
    // would end the game and the landing would then end it a second time.
    Host()->OnBrickResting(!falling);
    if (falling) {
        OnStoppedFall();
        return;
    }
    ShowStopHighlight();
}

void Brick::MoveDown() {
    lastMoveTime = Now();
    brickPos.y -= 1;
    UpdateBrickPos();
}

void Brick::MoveLeft() {
    PlaySfx(Sound::Others::Move);
    lastMoveTime = Now();
    brickPos.x -= 1;
    UpdateBrickPos();
}

void Brick::MoveRight() {
    PlaySfx(Sound::Others::Move);
    lastMoveTime = Now();
    brickPos.x += 1;
    UpdateBrickPos();
}

void Brick::MoveFlash() {
    if (flashed) return;
    flashed = true;
    PlaySfx(Sound::Others::FastMove);
    speed = HARD_DROP_SPEED;
}

void Brick::StartMoveFast() { speed = normalSpeed * SOFT_DROP_FACTOR; }
void Brick::StopMoveFast() { speed = normalSpeed; }
void Brick::StartMoveLeft() { leftPress = true; }
void Brick::StopMoveLeft() {
    leftPress = false;
    leftFirst = true;
}
void Brick::StartMoveRight() { rightPress = true; }
void Brick::StopMoveRight() {
    rightPress = false;
    rightFirst = true;
}

Vec2 Brick::Turned(Vec2 c) const {
    const Vec2 p =
        (brickType >= 0 && brickType < NUM_TYPES) ? ROTATE_POINTS[static_cast<std::size_t>(brickType)] : Vec2{0, 0};
    return Vec2{c.y - p.y, -(c.x - p.x)} + p;
}

void Brick::Rotate() {
    BrickHost* host = Host();
    if (!movable || host == nullptr || !host->CanRotate(*this)) return;
    PlaySfx(Sound::Others::Rotate);
    const Vec2 oldPos = brickPos;
    std::vector<Vec2> oldOffsets;
    oldOffsets.reserve(parts.size());
    for (const BrickPart* p : parts) oldOffsets.push_back(p->pos);
    lastMoveTime = Now();

    for (BrickPart* p : parts) {
        p->pos = Turned(p->pos);
        PlacePart(*p);
    }
    UpdateCorner();
    // Shift back into the columns; there is no other kick.
    if (brickPos.x + botLeft.x < 0) brickPos.x = -botLeft.x;
    if (brickPos.x + topRight.x > static_cast<float>(BrickHost::NUM_COL - 1))
        brickPos.x = static_cast<float>(BrickHost::NUM_COL - 1) - topRight.x;

    if (!host->CanMove(*this, {0, 0})) {
        brickPos = oldPos;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            parts[i]->pos = oldOffsets[i];
            PlacePart(*parts[i]);
        }
        UpdateCorner();
    }
    UpdateBrickPos();
}

bool Brick::CheckAndFall() {
    const BrickHost* host = Host();
    if (falling || parts.empty() || LowestRow() <= 0 || host == nullptr || !host->CanMove(*this, kDown)) return false;
    falling = true;
    speed = LOOSE_FALL_SPEED;
    return true;
}

void Brick::OnStoppedFall() {
    falling = false;
    if (BrickHost* host = Host()) host->OnBrickStoppedFall();
}

void Brick::SetCellLook(int spriteIndex, float alpha) {
    const platform::Picture picture = Sprite(spriteIndex);
    for (BrickPart* p : parts) {
        p->image->SetPicture(picture);
        platform::Color c = p->image->GetColor();
        c.a = alpha;
        p->image->SetColor(c);
    }
}

void Brick::ShowStopHighlight() {
    movable = false;
    if (!GetNode().ActiveInHierarchy()) return;
    SetCellLook(board::kShadowCell, HIGHLIGHT_ALPHA);
    Timer::Schedule(*this, HIGHLIGHT_TIME, [this] {
        SetCellLook(brickType, 1.0f);
        if (onStopped) onStopped();
    });
}
