// Chinese line breaking: closing marks never start a line, opening marks never
// end one, and Latin words stay whole, on the texts the screens really show.
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayouter.h"

#include "tests/ui/UiFixture.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>

using engine::ui::FontCache;
using engine::ui::GlyphQuad;
using engine::ui::Text;

namespace kesh::test {
namespace {

// Full-width, ASCII and half-width forms are listed together because the texts may mix them. A
// mark that is missing from these two lists is not checked by ExpectMarksRule.
const std::u32string kClosing = U"，。、；：？！）》」』】〉…,.;:?!)｡､｣";
const std::u32string kOpening = U"（《「『【〈(｢";

// Turns glyph text back into UTF-8 for comparing and for failure messages. It writes at most three
// bytes per character, so the input has to stay at or below U+FFFF.
std::string Utf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            // For example U+4E00 (一) becomes E4 B8 80: the top four bits, then two groups of six.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The text of a node named `name` in a template file.
std::string TemplateText(const std::string& file, const std::string& name) {
    std::ifstream in(file);
    // A file that cannot be opened gives an empty stream, and parsing that throws. The path is
    // relative to the working directory of the test run.
    const nlohmann::json root = nlohmann::json::parse(in);
    std::string found;
    // The lambda is handed to itself because it cannot name itself, and the return type is written
    // out because the body calls it before one could be deduced.
    const auto visit = [&](const auto& self, const nlohmann::json& node) -> void {
        if (node.value("name", "") == name) {
            // A node with the wanted name must have a "components" entry, since this lookup has no
            // fallback.
            for (const auto& c : node["components"]) {
                // A later match replaces an earlier one. When nothing matches, the result stays
                // empty, so callers check it before they rely on it.
                if (c.value("type", "") == "Text") found = c.value("text", "");
            }
        }
        for (const auto& child : node.value("children", nlohmann::json::array())) self(self, child);
    };
    visit(visit, root);
    return found;
}

class LineBreakTest : public UiTest {
public:
    // Lays `text` out in a rect `width` wide and returns its lines.
    std::vector<std::u32string> Lines(const std::string& text, float width, int fontSize) {
        // The running number keeps the names apart when one test lays out many texts, as the nodes
        // stay on the canvas.
        engine::Node& node = MakeRect(*canvas, "text" + std::to_string(count_++), {width, 4000});
        Text& t = node.AddComponent<Text>();
        t.SetFontSize(fontSize);
        t.SetText(text);
        // A negative line count is raised to 0 before the cast, which would otherwise turn it into
        // a huge size.
        std::vector<std::u32string> lines(static_cast<size_t>(std::max(t.Layout().lineCount, 0)));
        const float right = t.GetRectTransform().GetRect().XMax();
        for (const GlyphQuad& g : t.Layout().glyphs) {
            // The lines are put together from the glyphs, so a character without a glyph, such as
            // a space, does not appear in them. A line number outside the count throws.
            lines.at(static_cast<size_t>(g.line)) += g.codepoint;
            EXPECT_LE(g.max.x, right + 0.01f) << "a glyph past the right edge at width " << width;
        }
        return lines;
    }

    // Every line obeys the marks rule; returns how many lines there were.
    size_t ExpectMarksRule(const std::string& text, float width, int fontSize) {
        const auto lines = Lines(text, width, fontSize);
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::u32string& line = lines[i];
            // An empty line has no first or last character to look at.
            if (line.empty()) continue;
            EXPECT_EQ(kClosing.find(line.front()), std::u32string::npos)
                << "line " << i << " starts with a closing mark at width " << width << ": " << Utf8(line);
            EXPECT_EQ(kOpening.find(line.back()), std::u32string::npos)
                << "line " << i << " ends with an opening mark at width " << width << ": " << Utf8(line);
        }
        return lines.size();
    }

    // The advance of one full-width character, so that tests can give widths in characters and not
    // depend on the font's exact measures.
    float Em(int fontSize) { return static_cast<float>(FontCache::Get().At(fontSize).Metrics(U'一').advance); }

private:
    int count_ = 0;
};

// In the first case the comma would be the fifth character. A break before it would put it at the
// start of a line, so 四 moves down with it: "一二三|四，五六". An opening mark in fourth place would end
// the line, so it moves down alone.
TEST_F(LineBreakTest, AMarkThatDoesNotFitTakesThePreviousCharacterAlong) {
    struct Case {
        const char* text;
        const char* lines;  // "|" between lines
    };
    // Four full-width characters fit on a line.
    const Case cases[] = {
        {"一二三四，五六", "一二三|四，五六"},
        {"一二三四。", "一二三|四。"},
        {"一二三四、五", "一二三|四、五"},
        {"一二三四；五", "一二三|四；五"},
        {"一二三四：五", "一二三|四：五"},
        {"一二三四？五", "一二三|四？五"},
        {"一二三四！五", "一二三|四！五"},
        {"一二三四）五", "一二三|四）五"},
        {"一二三四》五", "一二三|四》五"},
        {"一二三四」五", "一二三|四」五"},
        {"一二三四』五", "一二三|四』五"},
        {"一二三四】五", "一二三|四】五"},
        {"一二三四〉五", "一二三|四〉五"},
        {"一二三四…", "一二三|四…"},
        {"一二三四,五", "一二三|四,五"},
        {"一二三四｡五", "一二三|四｡五"},
        {"一二三（四五", "一二三|（四五"},
        {"一二三《四五", "一二三|《四五"},
        {"一二三「四五", "一二三|「四五"},
        {"一二三『四五", "一二三|『四五"},
        {"一二三【四五", "一二三|【四五"},
        {"一二三〈四五", "一二三|〈四五"},
        {"一二三四五六七八", "一二三四|五六七八"},  // no marks: full lines
        {"一二 word", "一二|word"},                  // a Latin word moves whole
        {"一二三四\n五", "一二三四|五"},
    };
    for (const Case& c : cases) {
        std::u32string joined;
        // One unit more than four characters keeps rounding from pushing the fourth one out, and
        // is far too little for a fifth.
        for (const auto& line : Lines(c.text, Em(28) * 4 + 1, 28)) joined += (joined.empty() ? U"" : U"|") + line;
        if (joined.empty() == false && joined.front() == U'|') joined.erase(0, 1);
        EXPECT_EQ(Utf8(joined), c.lines) << c.text;
    }
}

TEST_F(LineBreakTest, TheAgreementTextKeepsTheRuleAtEveryWidth) {
    const std::string agreement = TemplateText("assets/Pub_login/privacyMenu.json", "agreementText");
    // A name that is not found would give an empty text, which keeps every rule; the size check
    // rules that out.
    ASSERT_GT(agreement.size(), 1000u);
    size_t lines = 0;
    // These are 27 widths, from 200 to 538. Each moves the breaks to other characters, so the
    // marks meet the line ends in many ways.
    for (float width = 200; width <= 544; width += 13) lines += ExpectMarksRule(agreement, width, 26);
    // Shows that the text was really broken into lines, as a layout without any would pass the
    // checks above.
    EXPECT_GT(lines, 500u);
}

TEST_F(LineBreakTest, TheHealthFooterKeepsTheRuleAtEveryWidth) {
    const std::string footer = TemplateText("assets/Pub_login/loginPage.json", "version");
    ASSERT_NE(footer.find("健康游戏忠告"), std::string::npos);
    // Starts at a line of only three full-width characters, where breaks are most frequent.
    for (float width = Em(18) * 3; width <= 700; width += 9) ExpectMarksRule(footer, width, 18);
}

TEST_F(LineBreakTest, LatinWordsAreSplitOnlyWhenWiderThanTheLine) {
    const float width = Em(28) * 6;
    const auto lines = Lines("请访问 example 或 averyveryverylongwordthatcannotfit 谢谢", width, 28);
    std::u32string all;
    for (const auto& line : lines) {
        // "example" is never cut; the over-long word may be.
        if (line.find(U"exam") != std::u32string::npos) {
            // If the word were cut after "exam", this line would hold only its first part.
            EXPECT_NE(line.find(U"example"), std::u32string::npos);
        }
        all += line;
    }
    // Joined again, the lines must give every visible character once and in order, also where the
    // long word was split. The spaces are missing because they have no glyphs.
    EXPECT_EQ(Utf8(all), "请访问example或averyveryverylongwordthatcannotfit谢谢");
}

}  // namespace
}  // namespace kesh::test
