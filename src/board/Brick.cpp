#include "board/Brick.h"

#include <algorithm>

#include "board/BrickHost.h"
#include "board/BrickPart.h"
#include "board/PieceArt.h"
#include "platform/Check.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "progress/Settings.h"

using platform::Vec2;

// Every piece, the previews and the shadow included, is built from the same kit.
void Brick::Awake() { RequireLayout(); }

void Brick::RequireLayout() const {
    REQUIRE_FIELD(partTemplate, "Brick needs partTemplate");
    REQUIRE_FIELD(destroyEffectTemplate, "Brick needs destroyEffectTemplate");
    REQUIRE_FIELD(partRegion, "Brick needs partRegion");
    REQUIRE_FIELD(frameRegion, "Brick needs frameRegion");
    // Cells are copied from the template, often into a piece that has not woken yet.
    const auto* part = partTemplate->GetComponent<BrickPart>();
    platform::CheckRequiredField(*this, part != nullptr, "Brick needs a BrickPart on partTemplate");
    part->RequireLayout();
}

void Brick::Remap(const platform::CloneMap& map) {
    partTemplate = map.Map(partTemplate);
    destroyEffectTemplate = map.Map(destroyEffectTemplate);
    for (auto& t : borderTemplates) t = map.Map(t);
    for (auto& t : cornerTemplates) t = map.Map(t);
    partRegion = map.Map(partRegion);
    frameRegion = map.Map(frameRegion);
    for (auto& p : parts) p = map.Map(p);
    for (auto& b : borders) b = map.Map(b);
}

platform::Picture Brick::Sprite(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= sprites.size()) return {};
    return sprites[static_cast<std::size_t>(index)];
}

Vec2 Brick::BoardPos(const BrickPart& p) const { return brickPos + p.pos; }

void Brick::PlacePart(BrickPart& part) {
    part.GetNode().SetAnchoredPosition(part.pos * static_cast<float>(BRICK_SIZE));
}

BrickPart& Brick::AddPart(Vec2 offset, const platform::Picture& picture) {
    platform::Node& node = GetEngine().Instantiate(*partTemplate, partRegion);
    node.SetScale({1, 1});
    auto* part = node.GetComponent<BrickPart>();
    part->pos = offset;
    part->image->SetPicture(picture);
    PlacePart(*part);
    parts.push_back(part);
    return *part;
}

void Brick::SpawnBrick(int type, bool shadow) {
    if (type < 0 || type >= NUM_TYPES) return;
    brickType = type;
    isShadow = shadow;
    const platform::Picture picture = Sprite(shadow ? board::kShadowCell : type);
    for (const Vec2 offset : BRICK_POS[static_cast<std::size_t>(type)]) {
        BrickPart& part = AddPart(offset, picture);
        platform::Color tint = part.image->GetColor();
        tint.a = shadow ? SHADOW_ALPHA : 1.0f;
        part.image->SetColor(tint);
        part.frame->SetActive(!shadow);
        if (part.mark != nullptr) part.mark->SetPicture(shadow ? platform::Picture{} : MarkPicture(type));
    }
    ShowMarks(Settings::PieceMarksEnabled());
    UpdateCorner();
}

platform::Picture Brick::MarkPicture(int type) const {
    if (type < 0 || static_cast<std::size_t>(type) >= marks.size()) return {};
    return marks[static_cast<std::size_t>(type)];
}

void Brick::ShowMarks(bool on) {
    const bool marked = on && !isShadow && brickType >= 0 && brickType < NUM_TYPES;
    for (BrickPart* p : parts)
        if (p->mark != nullptr) p->mark->GetNode().SetActive(marked && p->mark->GetPicture() != nullptr);
}

bool Brick::MarksShown() const {
    for (const BrickPart* p : parts)
        if (p->mark != nullptr && p->mark->GetNode().ActiveSelf()) return true;
    return false;
}

void Brick::SpawnStaticBrick(const std::vector<Vec2>& positions) {
    brickType = STATIC_TYPE;
    for (const Vec2 position : positions) {
        BrickPart& part = AddPart(position, Sprite(STATIC_TYPE));
        part.image->SetColor(platform::Color::Grey());
        part.frame->SetActive(false);
        if (part.mark != nullptr) part.mark->GetNode().SetActive(false);
    }
    UpdateCorner();
}

Vec2 Brick::GetCenter() const {
    if (brickType < 0 || brickType >= NUM_TYPES) return {0, 0};
    return CENTER_POINTS[static_cast<std::size_t>(brickType)];
}

void Brick::UpdateCorner() {
    // An emptied piece keeps its last bounds; it is about to leave the board.
    if (parts.empty()) return;
    botLeft = topRight = parts.front()->pos;
    for (const BrickPart* p : parts) {
        botLeft.x = std::min(botLeft.x, p->pos.x);
        botLeft.y = std::min(botLeft.y, p->pos.y);
        topRight.x = std::max(topRight.x, p->pos.x);
        topRight.y = std::max(topRight.y, p->pos.y);
    }
    UpdateBorder();
}

void Brick::UpdateAnchoredPos() { GetNode().SetAnchoredPosition(brickPos * static_cast<float>(BRICK_SIZE)); }

void Brick::UpdateBrickPos() {
    UpdateAnchoredPos();
    if (BrickHost* host = Host(); !falling && host != nullptr) host->UpdateShadow();
}

void Brick::DestroyAllPart() {
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) GetEngine().Destroy((*it)->GetNode());
    parts.clear();
}

void Brick::RemovePart(int row) {
    std::vector<std::size_t> hit;
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (brickPos.y + parts[i]->pos.y == static_cast<float>(row)) hit.push_back(i);
    if (hit.empty()) return;
    for (auto it = hit.rbegin(); it != hit.rend(); ++it) {
        BrickPart* part = parts[*it];
        ShowDestroyEffect(part->GetNode().WorldTransform().offset);
        GetEngine().Destroy(part->GetNode());
        parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(*it));
    }
    if (BrickHost* host = Host(); parts.empty() && host != nullptr) host->RemoveBrick(*this);
}
