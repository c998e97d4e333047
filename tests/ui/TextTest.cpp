/*
 * Lays out strings with the installed font and checks the glyph quads, lines and colours, and the
 * mesh made from them. MakeText puts a new text node on the canvas; a test then changes settings
 * and reads Layout() or GetMesh(), which must reflect those changes without a frame being run.
 * Quads exist only for visible characters, and the mesh holds four vertices for each in the same
 * order, so quad k starts at vertex 4 * k. Tests compare measured sizes with one another, not with
 * fixed numbers, as they depend on the font. The last test needs no world and calls the markup
 * parser directly.
 */
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayouter.h"

#include "tests/ui/UiFixture.h"

#include <algorithm>
#include <map>

using engine::Color;
using engine::Node;
using engine::ui::FontCache;
using engine::ui::GlyphQuad;
using engine::ui::Text;
using engine::ui::TextAnchor;

namespace kesh::test {
namespace {

class TextTest : public UiTest {
public:
    Text& MakeText(const std::string& text, engine::Vec2 size = {600, 400}, int fontSize = 28) {
        // The counter gives each node its own name, as a test may put several texts on the same
        // canvas.
        Node& node = MakeRect(*canvas, "text" + std::to_string(count_++), size);
        Text& t = node.AddComponent<Text>();
        t.SetFontSize(fontSize);
        t.SetText(text);
        return t;
    }

private:
    int count_ = 0;
};

TEST_F(TextTest, LayoutMeasuresWithTheRealFont) {
    // Stops here without a real font, since the comparisons below are about its glyph widths.
    ASSERT_TRUE(FontCache::Get().HasRealFont()) << "the setup installs " << FontCache::Get().FontFile();
    auto& font = FontCache::Get().At(28);
    // A proportional Latin face and full-width Chinese glyphs.
    EXPECT_GT(font.Metrics('W').advance, font.Metrics('i').advance);
    EXPECT_GT(font.Metrics(U'中').advance, font.Metrics('i').advance);
    EXPECT_GT(FontCache::Get().At(56).Metrics(U'中').advance, font.Metrics(U'中').advance);
}

TEST_F(TextTest, OneQuadPerVisibleCharacter) {
    struct Case {
        const char* text;
        bool rich;
        size_t quads;
        int lines;
    };
    // White space and line breaks get no quad but still shape the lines: "Hello world" has 10
    // quads, and two line breaks alone make 3 lines. A carriage return with a line feed counts as
    // one break, and empty text has 0 lines. With rich text off, the tags count too: 15 + 2 + 8 +
    // 4 = 29. The <b> tag is not treated as markup even with rich text on, so it shows 3 + 1 + 4 =
    // 8 characters.
    const Case cases[] = {
        {"", true, 0, 0},
        {"Hello world", true, 10, 1},
        {"你好，世界", true, 5, 1},
        {"中文 and English", true, 12, 1},
        {"第一行\n第二行 two", true, 9, 2},
        {"a\r\nb", true, 2, 2},
        {"  lead and trail  ", true, 12, 1},
        {"\n\n", true, 0, 3},
        {"<color=#ff0000>红色</color> text", true, 6, 1},
        {"<color=yellow>黄</color>", true, 1, 1},
        // Markup that is shown as written is counted as written.
        {"<color=#ff0000>红色</color> text", false, 29, 1},
        {"<b>粗</b>", true, 8, 1},
    };
    for (const Case& c : cases) {
        Text& t = MakeText(c.text);
        t.SetRichText(c.rich);
        const auto& layout = t.Layout();
        EXPECT_EQ(layout.glyphs.size(), c.quads) << c.text;
        EXPECT_EQ(layout.lineCount, c.lines) << c.text;
        // The index counts quads, not source characters: the w of "Hello world" is quad 5 although
        // it is character 6.
        for (size_t i = 0; i < layout.glyphs.size(); ++i) EXPECT_EQ(layout.glyphs[i].index, static_cast<int>(i));
        // The mesh holds four vertices per quad, in the same order.
        EXPECT_EQ(t.GetMesh().VertexCount(), c.quads * 4) << c.text;
    }
}

TEST_F(TextTest, ColourMarkupColoursItsGlyphsAndKeepsTheTextAlpha) {
    // The nested tags check that the inner colour wins and that closing both returns to the text's
    // own colour for B.
    Text& t = MakeText("A<color=#00ff00>绿<color=red>红</color></color>B");
    t.SetColor({0.1f, 0.2f, 0.3f, 0.5f});
    const auto& mesh = t.GetMesh();
    ASSERT_EQ(mesh.VertexCount(), 16u);
    // Vertices 0, 4, 8 and 12 each open one glyph's quad. Markup replaces red, green and blue
    // only; the alpha of 0.5 comes from SetColor.
    EXPECT_EQ(mesh.vertices[0].color, (Color{0.1f, 0.2f, 0.3f, 0.5f}));
    EXPECT_EQ(mesh.vertices[4].color, (Color{0, 1, 0, 0.5f}));
    EXPECT_EQ(mesh.vertices[8].color, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(mesh.vertices[12].color, (Color{0.1f, 0.2f, 0.3f, 0.5f}));
}

TEST_F(TextTest, WrappingKeepsLinesInsideTheRectAndWordsWhole) {
    const std::string chinese = "这是一个很长的中文句子需要换行显示";
    const std::string latin = "alpha beta gamma delta epsilon";
    // Chinese has no spaces to break at and Latin breaks only between words, so both kinds and a
    // mix are tried in a 200 wide rect.
    for (const std::string& s : {chinese, latin, std::string("一二三 four five 六七八九十")}) {
        Text& t = MakeText(s, {200, 400});
        const auto& layout = t.Layout();
        ASSERT_GT(layout.lineCount, 1) << s;
        const auto rect = t.GetRectTransform().GetRect();
        std::map<int, float> lineTop;
        for (const GlyphQuad& g : layout.glyphs) {
            EXPECT_LE(g.max.x, rect.XMax() + 0.01f) << s;
            EXPECT_GE(g.min.x, rect.XMin() - 0.01f) << s;
            // emplace keeps the first entry, so each line is represented by its first glyph. As y
            // points up, later lines must have smaller tops.
            lineTop.emplace(g.line, g.max.y);
        }
        // Lines go down the rect in order.
        for (int i = 1; i < layout.lineCount; ++i) EXPECT_LT(lineTop[i], lineTop[i - 1]) << s;
    }
    // Latin words never split: each word's glyphs share a line.
    Text& t = MakeText(latin, {200, 400});
    const auto& glyphs = t.Layout().glyphs;
    const auto words = engine::ui::StripMarkup(latin);
    // Walks characters and quads together. Spaces have no quad, so g moves on only for letters:
    // "alpha" uses quads 0 to 4 and "beta" starts at 5. A space resets wordLine, letting the next
    // word start on another line.
    size_t g = 0;
    int wordLine = -1;
    for (char32_t c : words) {
        if (c == ' ') {
            wordLine = -1;
            continue;
        }
        if (wordLine < 0) wordLine = glyphs[g].line;
        EXPECT_EQ(glyphs[g].line, wordLine);
        ++g;
    }
    // Without wrapping the text runs on in one line.
    t.SetWrap(false);
    EXPECT_EQ(t.Layout().lineCount, 1);
}

TEST_F(TextTest, AlignmentPlacesTheLinesInTheRect) {
    struct Case {
        TextAnchor anchor;
        float expectX;  // 0 left edge, 0.5 centred, 1 right edge
        float expectY;  // 0 top, 0.5 middle, 1 bottom
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 0}, {TextAnchor::MiddleCenter, 0.5f, 0.5f}, {TextAnchor::LowerRight, 1, 1}};
    for (const Case& c : cases) {
        Text& t = MakeText("中文ab", {400, 300});
        t.SetAlignment(c.anchor);
        const auto& glyphs = t.Layout().glyphs;
        const auto rect = t.GetRectTransform().GetRect();
        // The text fits on one line, so the first and last quads give its left and right edges.
        const float left = glyphs.front().min.x;
        const float right = glyphs.back().max.x;
        const float top = glyphs.front().max.y;
        const float bottom = top - t.Layout().size.y;
        // The free space is split according to the alignment. If the text were 100 wide in the 400
        // wide rect, 300 would be spare, and centring would leave 150 on the left.
        const float spareX = rect.width - (right - left);
        const float spareY = rect.height - (top - bottom);
        EXPECT_NEAR(left - rect.XMin(), spareX * c.expectX, 0.5f);
        EXPECT_NEAR(rect.YMax() - top, spareY * c.expectY, 0.5f);
    }
}

// Moves every glyph right by 4 units per glyph, as letter spacing does.
class Spacing : public engine::Component, public engine::ui::IMeshModifier {
public:
    void ModifyMesh(engine::ui::Mesh& mesh) override {
        // Integer division turns a vertex number into its quad number: vertices 0 to 3 stay, 4 to
        // 7 move by 4 and 8 to 11 by 8.
        for (size_t v = 0; v < mesh.vertices.size(); ++v) mesh.vertices[v].position.x += 4.0f * static_cast<float>(v / 4);
    }
};

TEST_F(TextTest, MeshModifiersMoveTheGlyphQuads) {
    Text& t = MakeText("abc");
    // A copy, not a reference, so the positions from before the modifier remain available for
    // comparison.
    const std::vector<GlyphQuad> before = t.Layout().glyphs;
    t.GetNode().AddComponent<Spacing>();
    // Marks the mesh for rebuilding, so that the GetMesh() below runs the new modifier.
    t.SetVerticesDirty();
    const auto& mesh = t.GetMesh();
    ASSERT_EQ(mesh.VertexCount(), 12u);
    for (size_t k = 0; k < 3; ++k) {
        // The first vertex of a quad lies on its left edge, so its x is the glyph's min.x plus the
        // shift.
        EXPECT_NEAR(mesh.vertices[4 * k].position.x, before[k].min.x + 4.0f * static_cast<float>(k), 1e-4f);
    }
    // The layout itself is left as it was.
    EXPECT_EQ(t.Layout().glyphs[2].min.x, before[2].min.x);
}

TEST_F(TextTest, PreferredSizeGrowsWithTheText) {
    Text& shortText = MakeText("短");
    Text& longText = MakeText("长一些的文字");
    // More characters on one line widen the preferred size; a line break makes it taller.
    EXPECT_GT(longText.PreferredSize().x, shortText.PreferredSize().x);
    Text& twoLines = MakeText("一\n二");
    EXPECT_GT(twoLines.PreferredSize().y, shortText.PreferredSize().y);
}

}  // namespace
}  // namespace kesh::test

TEST(RichText, LinkTagsAreMarkupAndTheirTextKeepsItsSourceBytes) {
    struct Case {
        const char* text;
        std::u32string shown;
    };
    // A link is markup only if it has a target without white space; the target may itself contain
    // '=' and '?'. Links also work inside a colour tag. Anything else keeps its characters as
    // typed.
    const Case cases[] = {
        {"看<a href=https://a.example/x?y=1>这里</a>!", U"看这里!"},
        {"<color=#ff0000><a href=http://b>红</a></color>", U"红"},
        {"<a href=>empty</a>", U"<a href=>empty</a>"},    // no target: all plain text
        {"<a href=x y>sp</a>", U"<a href=x y>sp</a>"},    // white space in the target: not a link
        {"a</a>b", U"a</a>b"},                            // a close without an open is text
    };
    for (const Case& c : cases) EXPECT_EQ(engine::ui::StripMarkup(c.text), c.shown) << c.text;
    const auto chars = engine::ui::ParseRichText("x<a href=u>yz</a>", true, engine::Color{});
    ASSERT_EQ(chars.size(), 3u);
    // x is byte 0 and the opening tag fills bytes 1 to 10, so y, the second visible character,
    // sits at byte 11.
    EXPECT_EQ(chars[1].sourceByte, 11) << "byte offsets still point into the original text";
}
