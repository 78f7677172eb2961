// The outline that follows a piece's shape, and the effect left by a deleted cell.

#include "board/Brick.h"
#include "board/BrickPart.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Node.h"

using platform::Vec2;

bool Brick::HasPart(const BrickPart& p, Vec2 side) const {
    const Vec2 target = p.pos + side;
    for (const BrickPart* other : parts)
        if (other != &p && other->pos.Near(target)) return true;
    return false;
}

bool Brick::HasOutCorner(const BrickPart& p, Vec2 side1, Vec2 side2) const {
    return !HasPart(p, side1) && !HasPart(p, side2);
}

bool Brick::HasInCorner(const BrickPart& p, Vec2 side1, Vec2 side2) const {
    return HasPart(p, side1) && HasPart(p, side2);
}

platform::Node& Brick::AddOutlinePiece(const platform::Node* templ, Vec2 at) {
    platform::Node& node = GetEngine().Instantiate(*templ, frameRegion);
    node.SetScale({1, 1});
    node.SetAnchoredPosition(at);
    borders.push_back(&node);
    return node;
}

void Brick::UpdateBorder() {
    if (isShadow || brickType == STATIC_TYPE) return;
    for (platform::Node* b : borders) GetEngine().Destroy(*b);
    borders.clear();

    const float size = static_cast<float>(BRICK_SIZE);
    // Edges first, then outer corners, then inner corners.
    for (const BrickPart* p : parts)
        for (std::size_t i = 0; i < 4; ++i)
            if (borderTemplates[i] != nullptr && !HasPart(*p, TOP_LEFT_BOT_RIGHT[i]))
                AddOutlinePiece(borderTemplates[i], p->pos * size + BORDER_POSITIONS[i]);
    for (const BrickPart* p : parts)
        for (std::size_t i = 0; i < 4; ++i)
            if (cornerTemplates[4 + i] != nullptr &&
                HasOutCorner(*p, TOP_LEFT_BOT_RIGHT[i], TOP_LEFT_BOT_RIGHT[(i + 1) % 4]))
                AddOutlinePiece(cornerTemplates[4 + i], p->pos * size + CORNER_POSITIONS[i]);
    for (const BrickPart* p : parts)
        for (std::size_t i = 0; i < 4; ++i)
            if (cornerTemplates[i] != nullptr &&
                HasInCorner(*p, TOP_LEFT_BOT_RIGHT[i], TOP_LEFT_BOT_RIGHT[(i + 1) % 4]))
                AddOutlinePiece(cornerTemplates[i], p->pos * size + CORNER_POSITIONS[i]);
}

void Brick::ShowDestroyEffect(Vec2 screenPos) {
    platform::Node* container = GetNode().Parent();
    if (container == nullptr) return;
    platform::Node& effect = GetEngine().Instantiate(*destroyEffectTemplate, container);
    effect.SetScale({1, 1});
    if (auto* image = effect.GetComponentInChildren<platform::Image>()) image->SetPicture(Sprite(brickType));

    // The screen position back into the container's space, relative to the effect's anchor.
    const platform::Transform2D xf = container->WorldTransform();
    const platform::Rect r = container->LocalRect();
    const Vec2 local{(screenPos.x - xf.offset.x) / xf.scale.x, (screenPos.y - xf.offset.y) / xf.scale.y};
    const Vec2 anchor{r.x + r.w * effect.Layout().anchorMin.x, r.y + r.h * effect.Layout().anchorMin.y};
    effect.SetAnchoredPosition(local - anchor);
}
