/*
 * Turns marked-up UTF-8 into positioned glyph quads in two stages. ParseRichText removes the tags
 * it recognises and yields a list of characters, each with its colour and source byte; LayOutText
 * breaks that list into lines, aligns them and emits the quads. Break positions and line ranges
 * are indices into the character list, not byte offsets. The font supplies advances and line
 * metrics, ICU the places where a line may break.
 */
#include "platform/ui/TextLayouter.h"

#include "platform/ui/UiJson.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace engine::ui {

namespace {

// The Unicode replacement character, which stands in for bytes that do not decode.
constexpr char32_t kReplacement = 0xFFFD;

// Reads one code point at `i`, advancing it.
char32_t DecodeUtf8(std::string_view s, size_t& i) {
    // Plain char may be signed; without the cast, bytes from 0x80 up could turn negative and pass
    // for ASCII.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    int extra = 0;
    char32_t cp = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        ++i;
        return kReplacement;
    }
    // Each continuation byte adds six bits. For E4 BD A0 the lead leaves 4, then 0x13D, then
    // 0x4F60.
    for (int k = 1; k <= extra; ++k) {
        // On a cut-off or malformed sequence only the lead byte is skipped, so the bytes after it
        // are decoded afresh and a valid character among them is kept. The index still moves
        // forward, which ParseRichText's loop needs to end.
        if (i + k >= s.size() || (byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

// 0x3000 is the full-width ideographic space. Line feeds and carriage returns are not included, so
// callers test for them separately.
bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// Matches "<color=VALUE>" at `i`; returns the tag's length or 0.
size_t MatchColorOpen(std::string_view s, size_t i, Color& colour) {
    constexpr std::string_view kOpen = "<color=";
    if (s.substr(i, kOpen.size()) != kOpen) return 0;
    const size_t close = s.find('>', i + kOpen.size());
    // A return of 0 makes the caller treat the "<" as ordinary text, so an unfinished tag stays
    // visible.
    if (close == std::string_view::npos) return 0;
    std::string_view value = s.substr(i + kOpen.size(), close - i - kOpen.size());
    // The length check keeps a lone quote, which is both first and last character, from being cut
    // as a pair.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    if (value.empty()) return 0;
    // A hex value is tried before a name; if neither matches, the whole tag is shown as text.
    if (!json::ParseHexColor(value, colour) && !NamedColor(value, colour)) return 0;
    return close - i + 1;
}

// Matches a link's "<a href=TARGET>" at `i` (TARGET without white space or
// ">"); returns the tag's length or 0. Links are markup: what shows is the
// text between the tags.
size_t MatchLinkOpen(std::string_view s, size_t i) {
    constexpr std::string_view kOpen = "<a href=";
    if (s.substr(i, kOpen.size()) != kOpen) return 0;
    size_t j = i + kOpen.size();
    const size_t start = j;
    while (j < s.size() && s[j] != '>' && s[j] != ' ' && s[j] != '\t' && s[j] != '\n' && s[j] != '\r') ++j;
    // An empty target, white space inside it or a missing ">" means this is no link tag. For "<a
    // href=x>" the returned length is 10, including the ">".
    if (j == start || j >= s.size() || s[j] != '>') return 0;
    return j - i + 1;
}

}  // namespace

bool NamedColor(std::string_view name, Color& out) {
    static const std::pair<std::string_view, Color> kColors[] = {
        {"aqua", Color::FromBytes(0, 255, 255)},      {"black", Color::FromBytes(0, 0, 0)},
        {"blue", Color::FromBytes(0, 0, 255)},        {"brown", Color::FromBytes(165, 42, 42)},
        {"cyan", Color::FromBytes(0, 255, 255)},      {"darkblue", Color::FromBytes(0, 0, 160)},
        {"fuchsia", Color::FromBytes(255, 0, 255)},   {"green", Color::FromBytes(0, 128, 0)},
        {"grey", Color::FromBytes(128, 128, 128)},    {"gray", Color::FromBytes(128, 128, 128)},
        {"lightblue", Color::FromBytes(173, 216, 230)}, {"lime", Color::FromBytes(0, 255, 0)},
        {"magenta", Color::FromBytes(255, 0, 255)},   {"maroon", Color::FromBytes(128, 0, 0)},
        {"navy", Color::FromBytes(0, 0, 128)},        {"olive", Color::FromBytes(128, 128, 0)},
        {"orange", Color::FromBytes(255, 165, 0)},    {"purple", Color::FromBytes(128, 0, 128)},
        {"red", Color::FromBytes(255, 0, 0)},         {"silver", Color::FromBytes(192, 192, 192)},
        {"teal", Color::FromBytes(0, 128, 128)},      {"white", Color::FromBytes(255, 255, 255)},
        {"yellow", Color::FromBytes(255, 255, 0)},
    };
    // The match is exact, so "Red" is not found; on a miss `out` is left untouched.
    for (const auto& [n, c] : kColors) {
        if (n == name) {
            out = c;
            return true;
        }
    }
    return false;
}

std::vector<StyledChar> ParseRichText(std::string_view text, bool rich, Color base) {
    std::vector<StyledChar> out;
    // Each decoded character uses at least one byte, so the byte count is an upper bound.
    out.reserve(text.size());
    // The innermost open colour wins, and closing it restores the one outside: in
    // "<color=red>a<color=blue>b</color>c</color>" the a and c are red and the b is blue. A tag
    // left open colours the rest of the text.
    std::vector<Color> stack;
    constexpr std::string_view kClose = "</color>";
    constexpr std::string_view kLinkClose = "</a>";
    int openLinks = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (rich && text[i] == '<') {
            Color colour;
            if (const size_t n = MatchColorOpen(text, i, colour)) {
                stack.push_back(colour);
                i += n;
                continue;
            }
            if (const size_t n = MatchLinkOpen(text, i)) {
                ++openLinks;
                i += n;
                continue;
            }
            // A closing tag is swallowed only while a matching one is open; a stray one is shown
            // as text.
            if (openLinks > 0 && text.substr(i, kLinkClose.size()) == kLinkClose) {
                --openLinks;
                i += kLinkClose.size();
                continue;
            }
            if (!stack.empty() && text.substr(i, kClose.size()) == kClose) {
                stack.pop_back();
                i += kClose.size();
                continue;
            }
        }
        // Taken before decoding, because DecodeUtf8 moves `i` past the character.
        const int start = static_cast<int>(i);
        const char32_t cp = DecodeUtf8(text, i);
        out.push_back({cp, start, stack.empty() ? base : stack.back(), !stack.empty()});
    }
    return out;
}

// Uses the same parser as the layout, so both agree on what counts as markup. Spaces and line
// breaks stay in the result.
std::u32string StripMarkup(std::string_view text) {
    std::u32string out;
    for (const StyledChar& c : ParseRichText(text, true, Color{})) out.push_back(c.codepoint);
    return out;
}

namespace {

struct Line {
    size_t begin = 0;  // range in the character list
    size_t end = 0;
};

float Advance(Font& font, char32_t c) { return static_cast<float>(font.Metrics(c).advance); }

float Width(Font& font, const std::vector<StyledChar>& chars, size_t begin, size_t end) {
    float w = 0.0f;
    for (size_t k = begin; k < end; ++k) {
        const char32_t c = chars[k].codepoint;
        // Line-break characters are never drawn, so they must not add width.
        if (c != '\r' && c != '\n') w += Advance(font, c);
    }
    return w;
}

// Where a line may break (index of the character after the break), as
// Unicode's line-breaking rules give them for Chinese text: never before a
// closing mark, never after an opening one, not inside a Latin word.
std::vector<size_t> BreakOpportunities(const std::vector<StyledChar>& chars) {
    icu::UnicodeString text;
    // ICU counts UTF-16 units, and a character above 0xFFFF takes two. For A, U+1F600, B the map
    // is 0, 1, 1, 2, 3, so a break at offset 3 leads to character 2.
    std::vector<size_t> charAt;  // UTF-16 offset to character index
    for (size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i].codepoint;
        // A four-byte sequence can decode to more than 0x10FFFF, which UTF-16 cannot express.
        text.append(static_cast<UChar32>(c > 0x10FFFF ? kReplacement : c));
        while (charAt.size() < static_cast<size_t>(text.length())) charAt.push_back(i);
    }
    // The last boundary lies at the end of the text, one past the final unit, and needs an entry
    // too.
    charAt.push_back(chars.size());
    // Made once per thread: building the rules is far dearer than a layout.
    thread_local const std::unique_ptr<icu::BreakIterator> it = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createLineInstance(icu::Locale::getChinese(), status));
        if (U_FAILURE(status)) made.reset();
        return made;
    }();
    std::vector<size_t> out;
    if (!it) {
        for (size_t i = 1; i <= chars.size(); ++i) out.push_back(i);  // no rules: any character
        return out;
    }
    it->setText(text);
    // The first call to next() passes over offset 0, so each entry is the end of a segment and the
    // last one is the end of the text.
    for (int32_t b = it->next(); b != icu::BreakIterator::DONE; b = it->next()) out.push_back(charAt[b]);
    return out;
}

// Greedy breaking at the break opportunities. A segment (the text between two
// opportunities) moves whole to the next line, so a closing mark that does not
// fit takes the character before it along; only a segment wider than the line
// is split by characters. Trailing spaces of a segment take no room at a line's
// end.
std::vector<Line> BreakLines(const std::vector<StyledChar>& chars, float maxWidth, bool wrap, Font& font) {
    std::vector<Line> lines;
    Line line;
    float width = 0.0f;
    bool lineHasGlyphs = false;
    // A wrapped line passes the same index twice; a line feed passes k and k + 1, which leaves the
    // feed out of both lines.
    const auto newLine = [&](size_t at, size_t nextBegin) {
        line.end = at;
        lines.push_back(line);
        line.begin = nextBegin;
        width = 0.0f;
        lineHasGlyphs = false;
    };
    // The slack absorbs float rounding, so a rect exactly as wide as its text does not wrap.
    const float limit = maxWidth + 0.01f;
    size_t segBegin = 0;
    for (const size_t segEnd : BreakOpportunities(chars)) {
        size_t visibleEnd = segEnd;
        while (visibleEnd > segBegin && (IsSpace(chars[visibleEnd - 1].codepoint) ||
                                         chars[visibleEnd - 1].codepoint == '\n' ||
                                         chars[visibleEnd - 1].codepoint == '\r')) {
            --visibleEnd;
        }
        const float visible = Width(font, chars, segBegin, visibleEnd);
        // With a limit near 100 and 80 already used, a segment of 30 moves down while one of 20
        // stays. A line without visible characters is not broken here, which avoids leaving a
        // blank line behind.
        if (wrap && lineHasGlyphs && visibleEnd > segBegin && width + visible > limit) newLine(segBegin, segBegin);
        if (wrap && visible > limit) {
            for (size_t k = segBegin; k < visibleEnd; ++k) {
                const float a = Advance(font, chars[k].codepoint);
                // The width check puts at least one character on a line even when the rect is
                // narrower than it. With a width of 100 and advances of 40, each line takes two.
                if (width > 0.0f && width + a > limit) newLine(k, k);
                width += a;
            }
            // Trailing spaces did not count towards the fit, but they do push along whatever
            // follows on the same line.
            width += Width(font, chars, visibleEnd, segEnd);
        } else {
            width += Width(font, chars, segBegin, segEnd);
        }
        if (visibleEnd > segBegin) lineHasGlyphs = true;
        // A line feed ends its segment: the next line starts after it.
        for (size_t k = segBegin; k < segEnd; ++k) {
            if (chars[k].codepoint == '\n') newLine(k, k + 1);
        }
        segBegin = segEnd;
    }
    // The last line is added even when empty, so "a\n" yields two lines.
    line.end = chars.size();
    lines.push_back(line);
    return lines;
}

}  // namespace

TextLayout LayOutText(const std::vector<StyledChar>& chars, const LayoutSettings& settings, Font& font) {
    TextLayout layout;
    // Empty text has no lines and no height, unlike a text holding just a line feed.
    if (chars.empty()) return layout;
    const std::vector<Line> lines = BreakLines(chars, settings.rect.width, settings.wrap, font);
    const float lineHeight = static_cast<float>(font.LineSkip()) * settings.lineSpacing;
    const float totalHeight = lineHeight * static_cast<float>(lines.size());
    const int a = static_cast<int>(settings.alignment);
    // The anchor's number encodes a 3 by 3 grid. LowerCenter is 7: 7 % 3 = 1 gives 0.5 across, 7 /
    // 3 = 2 gives 1.0 down.
    const float alignX = static_cast<float>(a % 3) * 0.5f;
    const float alignY = static_cast<float>(a / 3) * 0.5f;
    const ui::Rect& r = settings.rect;
    // With y pointing up, a rect 100 high and 40 of text start at YMax, 30 below it or 60 below
    // it. Text taller than the rect makes the difference negative, so middle alignment overflows
    // equally at both ends.
    const float top = r.YMax() - (r.height - totalHeight) * alignY;

    layout.lineCount = static_cast<int>(lines.size());
    float widest = 0.0f;
    int visible = 0;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        // Leading spaces of wrapped lines and trailing spaces take no width.
        size_t begin = line.begin;
        // Spaces after an explicit line feed are kept, so indentation typed by hand survives; only
        // wrapped lines lose theirs.
        if (li > 0 && chars[line.begin > 0 ? line.begin - 1 : 0].codepoint != '\n') {
            while (begin < line.end && IsSpace(chars[begin].codepoint)) ++begin;
        }
        size_t end = line.end;
        while (end > begin && (IsSpace(chars[end - 1].codepoint) || chars[end - 1].codepoint == '\r')) --end;
        float lineWidth = 0.0f;
        for (size_t k = begin; k < end; ++k) {
            if (chars[k].codepoint != '\r') lineWidth += Advance(font, chars[k].codepoint);
        }
        widest = std::max(widest, lineWidth);
        // Centring a line of 60 in a rect of 100 starts it 20 from the left edge.
        float pen = r.XMin() + (r.width - lineWidth) * alignX;
        const float baseline = top - lineHeight * static_cast<float>(li) - static_cast<float>(font.Ascent());
        for (size_t k = begin; k < end; ++k) {
            const char32_t c = chars[k].codepoint;
            if (c == '\r') continue;
            const float advance = Advance(font, c);
            if (!IsSpace(c)) {
                GlyphQuad q;
                q.codepoint = c;
                // Counts drawn characters only, so it equals the quad's position in `glyphs`. In
                // "a b" the b has index 1 but source byte 2.
                q.index = visible++;
                q.sourceByte = chars[k].sourceByte;
                q.line = static_cast<int>(li);
                // The quad covers the whole character cell, from descent to ascent and the full
                // advance, so neighbours on a line touch and share one height.
                q.min = {pen, baseline + static_cast<float>(font.Descent())};
                q.max = {pen + advance, baseline + static_cast<float>(font.Ascent())};
                q.color = chars[k].color;
                q.colored = chars[k].colored;
                layout.glyphs.push_back(q);
            }
            // Outside the visibility test, because spaces get no quad but still move the pen.
            pen += advance;
        }
    }
    // The width leaves out trimmed spaces; the height counts every line, blank ones included, with
    // line spacing applied.
    layout.size = {widest, totalHeight};
    return layout;
}

}  // namespace engine::ui
