#include "ui/Layout.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "platform/TextLines.h"

namespace ui {

using platform::Node;
using platform::Rect;
using platform::Vec2;

namespace {

std::size_t SignLength(unsigned char c) { return c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4; }


// Signs that never start a line: they hang at the end of the one before.
bool ClosesALine(const std::string& sign) {
    static const char* const kClosing[] = {"，", "。", "、", "；", "：", "！", "？", "）", "》", "」", "』", "”", ",", ".", ")"};
    for (const char* c : kClosing)
        if (sign == c) return true;
    return false;
}

// Breaks one paragraph into lines.
void FlowParagraph(const std::string& para, float width, float fontSize, bool bold, std::string& out) {
    std::string line;
    std::size_t lastSpace = std::string::npos;  // in `line`
    for (std::size_t i = 0; i < para.size();) {
        const std::size_t len = SignLength(static_cast<unsigned char>(para[i]));
        const std::string sign = para.substr(i, len);
        if (TextWidth(line + sign, fontSize, bold) > width && !line.empty() && !ClosesALine(sign)) {
            if (len < 3 && sign != " " && lastSpace != std::string::npos) {
                // A latin word moves to the next line whole.
                out += line.substr(0, lastSpace) + "\n";
                line = line.substr(lastSpace + 1);
            } else {
                out += line + "\n";
                line.clear();
            }
            lastSpace = std::string::npos;
            if (sign == " ") {
                i += len;
                continue;
            }
        }
        if (sign == " ") lastSpace = line.size();
        if (len >= 3) lastSpace = std::string::npos;
        line += sign;
        i += len;
    }
    out += line;
}

// Lays items along one axis: `along` picks the axis (0 x, 1 y); a column runs top down.
float Flow(const std::vector<LayoutItem>& items, Rect box, FlowOptions o, bool column, std::vector<Rect>* placed) {
    if (items.empty()) return 1.0f;
    const float n = static_cast<float>(items.size());
    float sumMain = 0, maxCross = 0;
    for (const auto& it : items) {
        sumMain += column ? it.size.y : it.size.x;
        maxCross = std::max(maxCross, column ? it.size.x : it.size.y);
    }
    const float mainLen = column ? box.h : box.w;
    const float crossLen = (column ? box.w : box.h) - 2 * o.crossPad;
    float s = o.maxScale;
    if (sumMain > 0) s = std::min(s, (mainLen - (n + 1) * o.minGap) / sumMain);
    if (maxCross > 0) s = std::min(s, crossLen / maxCross);
    s = std::max(s, 0.05f);
    const float gap = (mainLen - s * sumMain) / (n + 1);
    float cursor = gap;
    for (const auto& it : items) {
        const float main = (column ? it.size.y : it.size.x) * s;
        const float cross = it.stretch ? crossLen : (column ? it.size.x : it.size.y) * s;
        const float crossAt = (column ? box.w : box.h) / 2 - cross / 2;
        Rect r;
        if (column) r = {box.x + crossAt, box.y + box.h - cursor - main, cross, main};
        else r = {box.x + cursor, box.y + crossAt, main, cross};
        if (it.node != nullptr) PlaceRect(*it.node, r, s);
        if (placed != nullptr) placed->push_back(r);
        cursor += main + gap;
    }
    return s;
}

}  // namespace

float TextWidth(const std::string& text, float fontSize, bool bold) {
    const platform::Engine* engine = platform::Engine::instance;
    if (engine == nullptr) return platform::EstimatedTextWidth(text, fontSize);
    return engine->textMeasure().Width(text, fontSize, bold);
}

float LineHeight(float fontSize) { return fontSize * 1.3f; }

std::string FlowText(const std::string& text, float width, float fontSize, bool bold) {
    std::string out;
    std::size_t start = 0;
    while (true) {
        const std::size_t nl = text.find('\n', start);
        FlowParagraph(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start), width, fontSize,
                      bold, out);
        if (nl == std::string::npos) return out;
        out += "\n";
        start = nl + 1;
    }
}

void SizeToText(platform::Text& text, Vec2 padding) {
    Node& n = text.GetNode();
    n.SetSizeDelta({TextWidth(text.GetText(), text.GetFontSize(), text.IsBold()) + 2 * padding.x,
                    LineHeight(text.GetFontSize()) * static_cast<float>(platform::LineCount(text.GetText())) + 2 * padding.y});
}

void PlaceRect(Node& node, Rect rect, float scale) {
    platform::RectLayout l = node.Layout();
    l.anchorMin = l.anchorMax = {0, 0};
    l.pivot = {0, 0};
    l.anchoredPosition = {rect.x, rect.y};
    l.scale = {scale, scale};
    l.sizeDelta = {rect.w / scale, rect.h / scale};
    node.SetLayout(l);
}

Node& KeepContentCentred(Node& card, Vec2 size) {
    auto holder = std::make_unique<Node>(card.Name() + "Content");
    holder->Place({0.5f, 0.5f}, {0, 0}, size);
    std::vector<Node*> kids;
    for (const auto& child : card.Children()) kids.push_back(child.get());
    for (Node* child : kids) holder->AddChild(child->DetachFromParent());
    return card.AddChild(std::move(holder));
}

float ScaleForPixels(const platform::Engine& engine, float height, float pixels) {
    const Vec2 view = engine.ViewSize(), screen = engine.ScreenSize();
    const float pixelsPerUnit = view.x > 0 ? screen.x / view.x : 1.0f;
    return std::max(1.0f, pixels / (height * pixelsPerUnit));
}

float Column(const std::vector<LayoutItem>& items, Rect box, FlowOptions options, std::vector<Rect>* placed) {
    return Flow(items, box, options, true, placed);
}

float Row(const std::vector<LayoutItem>& items, Rect box, FlowOptions options, std::vector<Rect>* placed) {
    return Flow(items, box, options, false, placed);
}

float FitInto(Node& node, Vec2 size, Rect box, float maxScale) {
    float s = maxScale;
    if (size.x > 0) s = std::min(s, box.w / size.x);
    if (size.y > 0) s = std::min(s, box.h / size.y);
    s = std::max(s, 0.05f);
    PlaceRect(node, {box.x + (box.w - size.x * s) / 2, box.y + (box.h - size.y * s) / 2, size.x * s, size.y * s}, s);
    return s;
}

void ScreenLayout::Refresh(bool force) {
    const SafeArea now = SafeAreaNow(GetEngine());
    if (!force && arranged > 0 && now == last) return;
    last = now;
    // Until the arrangement says otherwise, dialogs keep below the corner spot.
    dialogArea = now.area;
    dialogArea.h -= now.TopReserve();
    if (arrange) arrange(now);
    ++arranged;
}

Rect DialogArea(const platform::Engine& engine) {
    if (ScreenLayout::instance != nullptr && ScreenLayout::instance->arranged > 0)
        return ScreenLayout::instance->dialogArea;
    const SafeArea s = SafeAreaNow(engine);
    Rect r = s.area;
    r.h -= s.TopReserve();
    return r;
}

void SafeFit::Fit() {
    Rect area = DialogArea(GetEngine());
    constexpr float margin = 8;
    area = {area.x + margin, area.y + margin, area.w - 2 * margin, area.h - 2 * margin};
    const platform::Engine& engine = GetEngine();
    const Vec2 view = engine.ViewSize(), screen = engine.ScreenSize();
    const float unitsPerPixel = screen.x > 0 ? view.x / screen.x : 1.0f;
    FitInto(GetNode(), {size.x, size.y + overhangTop}, area, std::max(maxScale, unitsPerPixel * 1.05f));
    // The card itself is the lower part; the overhang stays free above it.
    GetNode().SetSizeDelta({GetNode().Layout().sizeDelta.x, size.y});
}

}  // namespace ui

namespace ui {

namespace {

bool Shown(const LayoutItem& item) { return item.node == nullptr || item.node->ActiveSelf(); }

bool Shown(const Line& line) {
    if (line.row.empty()) return line.node == nullptr || line.node->ActiveSelf();
    return std::any_of(line.row.begin(), line.row.end(), [](const LayoutItem& it) { return Shown(it); });
}

Rect Stack(const std::vector<Line>& lines, Rect box, bool down) {
    float edge = down ? box.y + box.h : box.y;  // where the next line starts
    for (const Line& line : lines) {
        if (!Shown(line)) continue;
        const float w = line.row.empty() ? line.size.x : box.w;
        const float x = box.x + (box.w - w) * line.across;
        const float y = down ? edge - line.before - line.size.y : edge + line.before;
        if (!line.row.empty()) CentredRow(line.row, {x, y, w, line.size.y}, line.gap);
        else if (line.node != nullptr) PlaceRect(*line.node, {x, y, line.size.x, line.size.y});
        edge = down ? y : y + line.size.y;
    }
    if (down) return {box.x, box.y, box.w, std::max(0.0f, edge - box.y)};
    return {box.x, edge, box.w, std::max(0.0f, box.y + box.h - edge)};
}

}  // namespace

Rect StackDown(const std::vector<Line>& lines, Rect box) { return Stack(lines, box, true); }

Rect StackUp(const std::vector<Line>& lines, Rect box) { return Stack(lines, box, false); }

void CentredRow(const std::vector<LayoutItem>& items, Rect box, float gap) {
    std::vector<const LayoutItem*> shown;
    float width = 0;
    for (const auto& it : items) {
        if (!Shown(it)) continue;
        width += (shown.empty() ? 0 : gap) + it.size.x;
        shown.push_back(&it);
    }
    float x = box.x + (box.w - width) / 2;
    for (const LayoutItem* it : shown) {
        if (it->node != nullptr)
            PlaceRect(*it->node, {x, box.y + (box.h - it->size.y) / 2, it->size.x, it->size.y});
        x += it->size.x + gap;
    }
}

void Anchor(Node& node, Vec2 size, Vec2 at, Vec2 inset) {
    // Inwards: away from an edge the point sits on, nothing along a middle.
    const auto inward = [](float a) { return a < 0.5f ? 1.0f : a > 0.5f ? -1.0f : 0.0f; };
    node.Place(at, {inset.x * inward(at.x), inset.y * inward(at.y)}, size, at);
}

void CardLayout::Update() {
    if (Shows() != shown_) Arrange();
}

void CardLayout::Remap(const platform::CloneMap& map) {
    for (auto* lines : {&top, &bottom})
        for (Line& line : *lines) {
            line.node = map.Map(line.node);
            for (LayoutItem& it : line.row) it.node = map.Map(it.node);
        }
    for (LayoutItem& it : middle) it.node = map.Map(it.node);
}

std::vector<bool> CardLayout::Shows() const {
    std::vector<bool> shows;
    for (const auto* lines : {&top, &bottom})
        for (const Line& line : *lines) {
            shows.push_back(Shown(line));
            for (const LayoutItem& it : line.row) shows.push_back(Shown(it));
        }
    for (const LayoutItem& it : middle) shows.push_back(Shown(it));
    return shows;
}

void CardLayout::Arrange() {
    shown_ = Shows();
    const Rect below = StackDown(top, CardBox(size));
    const Rect above = StackUp(bottom, CardBox(size));
    std::vector<LayoutItem> shown;
    for (const LayoutItem& it : middle)
        if (Shown(it)) shown.push_back(it);
    if (!shown.empty())
        Column(shown, {0, above.y, size.x, std::max(0.0f, below.y + below.h - above.y)}, {middleGap, 1.0f, 0});
}

}  // namespace ui
