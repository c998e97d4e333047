/*
 * Finds link markup in a text, works out where each link is drawn and reacts to taps on it. When
 * the mesh is built, GetOutputText turns the markup into ranges of drawn characters, and
 * InitHyperlinkBox turns those ranges into boxes from the mesh's vertices. A tap goes the other
 * way: its position is compared with the boxes, and the target of the link that was hit is passed
 * to OpenLink. The steps share _hyperlinkInfoList, which is rebuilt with each mesh, so ranges and
 * boxes belong to the same text.
 */
#include "foundation/TextHyperlink.h"

#include "foundation/LobbyToast.h"

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/services/DeviceBrowser.h"
#include "platform/services/DeviceClipboard.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLayouter.h"
#include "platform/ui/UiJson.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

using engine::Vec2;
using engine::ui::Rect;

// \s of the pattern.
bool IsPatternSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// "OPEN TARGET> INNER CLOSE" at the first place it matches from `from`:
// TARGET is one or more characters other than '>' and white space, INNER
// the shortest run (line breaks included) up to the first CLOSE.
std::optional<TextHyperlink::MarkupMatch> MatchFrom(std::string_view text, size_t from, std::string_view open,
                                                    std::string_view close) {
    // For "<a href=x>hi</a>" the opening is 8 bytes long, so the target is [8, 9), the inner text
    // [10, 12) and the whole match [0, 16). All ends are exclusive.
    for (size_t p = text.find(open, from); p != std::string_view::npos; p = text.find(open, p + 1)) {
        const size_t targetBegin = p + open.size();
        size_t targetEnd = targetBegin;
        while (targetEnd < text.size() && text[targetEnd] != '>' && !IsPatternSpace(text[targetEnd])) ++targetEnd;
        // An empty target, or one stopped by white space or the end of the text, is no match; the
        // search goes on from the next opening.
        if (targetEnd == targetBegin || targetEnd >= text.size() || text[targetEnd] != '>') continue;
        const size_t innerBegin = targetEnd + 1;
        const size_t closeAt = text.find(close, innerBegin);
        // No closing tag after this one means none after any later opening either.
        if (closeAt == std::string_view::npos) return std::nullopt;
        return TextHyperlink::MarkupMatch{
            {p, closeAt + close.size()}, {targetBegin, targetEnd}, {innerBegin, closeAt}};
    }
    return std::nullopt;
}

void RemoveSpacesAndBreaks(std::string& s) {
    std::erase_if(s, [](char c) { return c == ' ' || c == '\n' || c == '\r'; });
}

// Byte offsets of the characters the text draws a quad for, in order.
std::vector<int> DrawnCharacterBytes(const std::string& text, bool rich) {
    std::vector<int> bytes;
    for (const auto& c : engine::ui::ParseRichText(text, rich, engine::Color{})) {
        const char32_t cp = c.codepoint;
        // White space gets no quad in the mesh. Leaving it out makes an index into this list equal
        // to the quad's number.
        if (cp == ' ' || cp == '\t' || cp == 0x3000 || cp == '\n' || cp == '\r') continue;
        bytes.push_back(c.sourceByte);
    }
    return bytes;
}

int CountBefore(const std::vector<int>& bytes, size_t offset) {
    // Counts the drawn characters that start before `offset`; the binary search needs `bytes` in
    // ascending order. With bytes {0, 1, 13, 14}, offset 13 gives 2 and offset 15 gives 4.
    return static_cast<int>(std::lower_bound(bytes.begin(), bytes.end(), static_cast<int>(offset)) - bytes.begin());
}

Rect PointRect(Vec2 p) { return {p.x, p.y, 0.0f, 0.0f}; }

void Encapsulate(Rect& r, Vec2 p) {
    const float xMin = std::min(r.XMin(), p.x);
    const float yMin = std::min(r.YMin(), p.y);
    const float xMax = std::max(r.XMax(), p.x);
    const float yMax = std::max(r.YMax(), p.y);
    r = Rect::MinMax({xMin, yMin}, {xMax, yMax});
}

// Edges included: a tap on a box's border still hits it.
bool Holds(const Rect& r, Vec2 p) { return p.x >= r.XMin() && p.x <= r.XMax() && p.y >= r.YMin() && p.y <= r.YMax(); }

}  // namespace

std::vector<TextHyperlink::MarkupMatch> TextHyperlink::FindLinks(std::string_view text) {
    std::vector<MarkupMatch> links;
    size_t from = 0;
    while (auto m = MatchFrom(text, from, "<a href=", "</a>")) {
        links.push_back(*m);
        // Going on behind the closing tag keeps matches from overlapping and in text order, which
        // GetOutputText relies on when it copies the text between them.
        from = m->whole.end;
    }
    return links;
}

std::optional<TextHyperlink::MarkupMatch> TextHyperlink::FindColor(std::string_view text) {
    return MatchFrom(text, 0, "<color=", "</color>");
}

// Refills the link list as a side effect and returns the text without the link tags. The indices
// are counted in the original `outputText`, so the characters removed from `builder` do not shift
// them.
std::string TextHyperlink::GetOutputText(const std::string& outputText) {
    _hyperlinkInfoList.clear();
    const std::vector<int> drawn = DrawnCharacterBytes(outputText, RichText());
    std::string builder;
    size_t position = 0;
    for (const MarkupMatch& m : FindLinks(outputText)) {
        builder.append(outputText, position, m.whole.begin - position);
        RemoveSpacesAndBreaks(builder);
        Span linkText = m.inner;
        const std::string_view inner = std::string_view(outputText).substr(m.inner.begin, m.inner.size());
        if (const auto colour = FindColor(inner)) {
            // FindColor's offsets count from the start of the inner text, so they are moved by
            // m.inner.begin: with "<color=red>hi</color>" starting at byte 10, [11, 13) becomes
            // [21, 23). Only the coloured part then belongs to the link's range.
            linkText = {m.inner.begin + colour->inner.begin, m.inner.begin + colour->inner.end};
        }
        builder.append(outputText, linkText.begin, linkText.size());
        HyperlinkInfo info;
        info.StartIndex = CountBefore(drawn, linkText.begin);
        info.EndIndex = CountBefore(drawn, linkText.end);
        info.Name = outputText.substr(m.target.begin, m.target.size());
        _hyperlinkInfoList.push_back(std::move(info));
        position = m.whole.end;
    }
    builder.append(outputText, position, std::string::npos);
    return builder;
}

// Called for the list alone; the returned text is dropped. The boxes stay empty until
// InitHyperlinkBox has run.
void TextHyperlink::InitHyperlinkInfo() { GetOutputText(GetText()); }

void TextHyperlink::InitHyperlinkBox(const engine::ui::Mesh& toFill) {
    const size_t count = toFill.vertices.size();
    for (HyperlinkInfo& link : _hyperlinkInfoList) {
        link.BoxList.clear();
        // Each drawn character has four vertices, so a link with StartIndex 2 and EndIndex 4
        // covers vertices 8 to 15.
        const size_t first = static_cast<size_t>(link.StartIndex) * 4;
        if (link.StartIndex < 0 || first >= count) continue;  // cut off: no box, no tap
        Rect box = PointRect(toFill.vertices[first].position);
        // A text cut short has fewer vertices than its links expect; the limit keeps the boxes to
        // the part that was drawn.
        const size_t end = std::min(static_cast<size_t>(link.EndIndex) * 4, count);
        for (size_t v = first; v < end; ++v) {
            const Vec2 p = toFill.vertices[v].position;
            if (p.x < box.XMin() || p.y < box.YMin()) {
                // Left of the box or below it: the link went on to a new line.
                link.BoxList.push_back(box);
                box = PointRect(p);
            } else {
                Encapsulate(box, p);
            }
        }
        // The loop stores a box only when the next one begins, so the last is still open here.
        link.BoxList.push_back(box);
    }
}

// The order is fixed: the base class makes the vertices, GetOutputText the ranges, and
// InitHyperlinkBox needs both.
void TextHyperlink::BuildMesh(engine::ui::Mesh& mesh) {
    Text::BuildMesh(mesh);
    GetOutputText(GetText());
    InitHyperlinkBox(mesh);
}

void TextHyperlink::AddVisibleBound() {
    for (const HyperlinkInfo& link : _hyperlinkInfoList) {
        // One colour for each link, so the boxes of a link that runs over several lines can be
        // told to belong together.
        const engine::Color colour{engine::Random::Value(), engine::Random::Value(), engine::Random::Value(), 0.2f};
        for (const Rect& box : link.BoxList) {
            engine::Node& child = GetNode().AddChild(fmt::format("GOBoundBox[{}]", link.Name));
            auto& rect = engine::ui::RectTransform::Ensure(child);
            rect.SetSize(box.Size());
            rect.PlaceAt(box.Center());
            auto& image = child.AddComponent<engine::ui::Image>();
            image.SetColor(colour);
            // The overlay must not take the taps meant for the text below it.
            image.SetRaycastTarget(false);
        }
    }
}

// The result points into _hyperlinkInfoList and is valid only until the next mesh build clears
// that list. Where boxes of two links touch, the earlier link wins.
const TextHyperlink::HyperlinkInfo* TextHyperlink::LinkAt(Vec2 local) {
    GetMesh();  // boxes follow the current text and rect
    for (const HyperlinkInfo& link : _hyperlinkInfoList) {
        for (const Rect& box : link.BoxList) {
            if (Holds(box, local)) return &link;
        }
    }
    return nullptr;
}

void TextHyperlink::Start() {
    if (!_showTestBound) return;
    // Makes sure the boxes exist before AddVisibleBound reads them.
    GetMesh();
    AddVisibleBound();
}

void TextHyperlink::OnPointerClick(engine::ui::PointerEventData& e) {
    // Uses the place where the press began, not where it ended, converted to the local space in
    // which the boxes are kept.
    const Vec2 local = GetRectTransform().ScreenToLocal(e.pressPosition);
    if (const HyperlinkInfo* link = LinkAt(local)) OpenLink(link->Name);
}

void TextHyperlink::OpenLink(const std::string& target) {
    // Only web addresses reach the browser (and never a shell); anything
    // else is still copied so the player can use it.
    if (engine::DeviceBrowser::IsOpenable(target)) {
        if (!engine::DeviceBrowser::Current().OpenUrl(target)) engine::Log::Warning("link: the browser did not open");
    } else {
        engine::Log::Warning("link: not a web address, copied only");
    }
    // Reached from both branches, so a link the browser failed to open is copied too, and the
    // toast appears in each case.
    engine::DeviceClipboard::Current().SetText(target);
    LobbyToast::Show(kCopiedToast);
}

void TextHyperlink::Load(const nlohmann::json& fields) {
    Text::Load(fields);
    // The current value serves as the default, so a missing key leaves the flag as it is.
    _showTestBound = engine::ui::json::ReadBool(fields, "showTestBound", _showTestBound);
}

void TextHyperlink::Save(nlohmann::json& fields) const {
    Text::Save(fields);
    fields["showTestBound"] = _showTestBound;
}
