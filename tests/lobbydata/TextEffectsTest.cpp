/*
 * Checks components that work on the glyph quads of a laid-out text. One shifts characters by
 * column and line; the other removes link markup, records which drawn characters belong to each
 * link and makes click boxes from their quads. Tests put a text on the canvas, have its mesh
 * built, since link data is read after that, and then compare quads and boxes or tap through the
 * driver. Taps show up in the device browser, the clipboard and the fixture's toast list. Expected
 * boxes come from the layout's own glyphs, and expected link matches from std::regex.
 */
#include "foundation/LobbyComponents.h"
#include "foundation/LobbyToast.h"
#include "foundation/MusicButton.h"
#include "foundation/TextHyperlink.h"
#include "foundation/textSpacing.h"

#include "platform/services/DeviceBrowser.h"
#include "platform/services/DeviceClipboard.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include "tests/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <vector>

using engine::Node;
using engine::Vec2;
using engine::ui::Rect;
using engine::ui::Text;
using engine::ui::TextAnchor;

namespace kesh::test {
namespace {

class TextEffectsTest : public UiTest {
public:
    TextEffectsTest() {
        LobbyToast::SetSink([this](const std::string& text) { toasts.push_back(text); });
    }
    // The sink captures this fixture, so it is cleared here; a later toast would otherwise write
    // into a destroyed list.
    ~TextEffectsTest() override { LobbyToast::SetSink({}); }

    // T lets the same steps build a plain text or a link text. The width in size decides where
    // lines wrap. Texts from earlier calls stay on the canvas until a test destroys them.
    template <typename T = Text>
    T& MakeText(const std::string& text, Vec2 size = {600, 400}, TextAnchor alignment = TextAnchor::UpperLeft) {
        Node& node = MakeRect(*canvas, "text" + std::to_string(count_++), size);
        T& t = node.AddComponent<T>();
        t.SetAlignment(alignment);
        t.SetText(text);
        return t;
    }

    // How far each character's quad moved from where the layout put it.
    static std::vector<Vec2> Offsets(Text& t) {
        const auto& glyphs = t.Layout().glyphs;
        const auto& mesh = t.GetMesh();
        std::vector<Vec2> out;
        // Relies on four vertices per glyph, in glyph order, with the quad's min corner first:
        // glyph 2 is compared with vertex 8. Line breaks have no glyph and so no entry.
        for (size_t i = 0; i < glyphs.size(); ++i) {
            out.push_back({mesh.vertices[i * 4].position.x - glyphs[i].min.x,
                           mesh.vertices[i * 4].position.y - glyphs[i].min.y});
        }
        return out;
    }

    // The drawn characters a link's indices name.
    static std::u32string LinkGlyphs(Text& t, const TextHyperlink::HyperlinkInfo& link) {
        std::u32string out;
        const auto& glyphs = t.Layout().glyphs;
        // EndIndex is exclusive. It is also held to the glyph count, so a link reaching past the
        // drawn text yields fewer characters instead of a read out of range.
        for (int i = link.StartIndex; i < link.EndIndex && i < int(glyphs.size()); ++i) out += glyphs[i].codepoint;
        return out;
    }

    // Link boxes are in the text's local space, while the driver taps in screen space.
    Vec2 ScreenOf(TextHyperlink& t, Vec2 local) { return t.GetRectTransform().LocalToScreen(local); }

    std::vector<std::string> toasts;

private:
    int count_ = 0;
};

TEST_F(TextEffectsTest, SpacingMovesCharactersByColumnAndLine) {
    struct Case {
        const char* what;
        const char* text;
        float x;
        float y;
        TextAnchor alignment;
        std::vector<Vec2> offsets;  // y up: moving down is negative
        // Has a default so that rows can leave it out; just the wrapping row narrows the text, to
        // 90.
        float width = 600;
    };
    // A character moves right by its column times x and down by its line times y. With x 4 and y
    // 6, the second character of the second line moves by (4, -6). In the centred row the fifth
    // character counts as column 4 of the first line, so it moves by (16, 0).
    const Case cases[] = {
        {"one line", "一二三", 4, 0, TextAnchor::UpperLeft, {{0, 0}, {4, 0}, {8, 0}}},
        {"two left-aligned lines", "一二\n三四", 0, 6, TextAnchor::UpperLeft, {{0, 0}, {0, 0}, {0, -6}, {0, -6}}},
        {"columns restart on each line", "一二\n三四", 4, 6, TextAnchor::UpperLeft, {{0, 0}, {4, 0}, {0, -6}, {4, -6}}},
        // The centred short line starts far right of the first: read as the same line.
        {"centred second line", "一二三四\n五", 4, 6, TextAnchor::UpperCenter,
         {{0, 0}, {4, 0}, {8, 0}, {12, 0}, {16, 0}}},
        {"one character", "一", 4, 6, TextAnchor::UpperLeft, {{0, 0}}},
        {"no spacing", "一二", 0, 0, TextAnchor::UpperLeft, {{0, 0}, {0, 0}}},
        // Three characters fit a line: wrapping starts the columns again, as a line break does.
        {"wrapped mixed text", "中文W和字母", 4, 6, TextAnchor::UpperLeft,
         {{0, 0}, {4, 0}, {8, 0}, {0, -6}, {4, -6}, {8, -6}}, 90},
    };
    for (const Case& c : cases) {
        Text& t = MakeText(c.text, {c.width, 400}, c.alignment);
        t.GetNode().AddComponent<textSpacing>().SetSpacing(c.x, c.y);
        const auto offsets = Offsets(t);
        // Stops here on a different count, because the loop indexes both lists by the same number.
        ASSERT_EQ(offsets.size(), c.offsets.size()) << c.what;
        for (size_t i = 0; i < offsets.size(); ++i) {
            EXPECT_NEAR(offsets[i].x, c.offsets[i].x, 1e-3) << c.what << " character " << i;
            EXPECT_NEAR(offsets[i].y, c.offsets[i].y, 1e-3) << c.what << " character " << i;
        }
    }
}

TEST_F(TextEffectsTest, SpacingFollowsItsComponentBeingSwitchedOff) {
    Text& t = MakeText("一二三");
    auto& spacing = t.GetNode().AddComponent<textSpacing>();
    spacing.SetSpacing(5, 0);
    // The third character is in column 2, so it moves by 2 * 5 = 10.
    EXPECT_NEAR(Offsets(t)[2].x, 10, 1e-3);
    // Switching the component off has to bring about a new mesh, or the old shift would still be
    // read below.
    spacing.SetEnabled(false);
    EXPECT_NEAR(Offsets(t)[2].x, 0, 1e-3);
}

// The pattern as a regular-expression engine with single-line mode reads it.
std::vector<std::string> RegexTargets(const std::string& text) {
    // [\s\S] also matches line breaks, which a dot in std::regex does not. The lazy *? ends a link
    // at the first closing tag, and the target needs at least one character and may hold no
    // whitespace.
    static const std::regex pattern("<a href=([^>\\n\\s]+)>([\\s\\S]*?)(</a>)");
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it) {
        // Target and inner text joined by a bar, the same form the test builds from FindLinks.
        out.push_back((*it)[1].str() + "|" + (*it)[2].str());
    }
    return out;
}

TEST_F(TextEffectsTest, LinkMarkupMatchesAsTheSingleLinePatternDoes) {
    const std::string texts[] = {
        "点击<a href=https://a.cn>官网</a>查看",
        "<a href=http://x.cn>two words</a> and <a href=http://y.cn>next</a>",
        "<a href=https://e.cn>第一\n第二</a>尾",
        "<a href=https://f .cn>x</a>",
        "<a href=>empty</a>",
        "<a href=https://g.cn>没有结尾",
        "<a href=https://h.cn><a href=https://i.cn>内</a>",
        "<a href=https://j.cn\n>断开</a><a href=https://k.cn>好</a>",
        "<a href=1>a</a></a><a href=2>b\r\n</a>",
        "",
    };
    for (const std::string& text : texts) {
        std::vector<std::string> found;
        // Ranges are byte offsets into the UTF-8 source, so they fit substr directly.
        for (const auto& m : TextHyperlink::FindLinks(text)) {
            found.push_back(text.substr(m.target.begin, m.target.size()) + "|" +
                            text.substr(m.inner.begin, m.inner.size()));
        }
        EXPECT_EQ(found, RegexTargets(text)) << text;
    }
}

TEST_F(TextEffectsTest, LinkIndicesNameTheDrawnCharactersOfEachLink) {
    struct Case {
        const char* what;
        const char* text;
        std::vector<std::pair<std::string, std::u32string>> links;  // target, drawn link text
        const char* output;
    };
    // Indices count drawn characters, so spaces, line breaks and colour tags take none: in the
    // line-break row the link covers indices 2 up to 6. Once a link is found, the output loses its
    // spaces and the tags inside the link, but keeps line breaks and tags outside it. Text without
    // a valid link comes back unchanged, space included.
    const Case cases[] = {
        {"one link", "点击<a href=https://a.cn>官网</a>查看", {{"https://a.cn", U"官网"}}, "点击官网查看"},
        {"spaces in link text", "<a href=http://x.cn>two words</a> and <a href=http://y.cn>next</a>",
         {{"http://x.cn", U"twowords"}, {"http://y.cn", U"next"}}, "twowordsandnext"},
        {"colour inside the link", "<a href=https://c.cn><color=#ff0000>红色链接</color></a>",
         {{"https://c.cn", U"红色链接"}}, "红色链接"},
        {"colour before the link", "<color=red>注意</color> 请看<a href=https://d.cn>这里</a>",
         {{"https://d.cn", U"这里"}}, "<color=red>注意</color>请看这里"},
        {"link text over a line break", "开头\n<a href=https://e.cn>第一\n第二</a>", {{"https://e.cn", U"第一第二"}},
         "开头第一\n第二"},
        {"space in the target is no link", "<a href=https://f .cn>x</a>", {}, "<a href=https://f .cn>x</a>"},
    };
    for (const Case& c : cases) {
        auto& t = MakeText<TextHyperlink>(c.text);
        // Called for its side effect: the link list is read after the mesh has been built.
        t.GetMesh();
        const auto& links = t.HyperlinkInfos();
        ASSERT_EQ(links.size(), c.links.size()) << c.what;
        for (size_t i = 0; i < links.size(); ++i) {
            EXPECT_EQ(links[i].Name, c.links[i].first) << c.what;
            EXPECT_EQ(LinkGlyphs(t, links[i]), c.links[i].second) << c.what;
        }
        EXPECT_EQ(t.GetOutputText(c.text), c.output) << c.what;
    }
}

TEST_F(TextEffectsTest, WrappedLinkGetsOneBoxPerLineAndEitherBoxOpensIt) {
    const std::string target = "https://kesh.example/help";
    auto& t = MakeText<TextHyperlink>("请访问<a href=" + target + ">帮助 center 中心和常见问题</a>，谢谢", {220, 400});
    Frames(1);  // started: the inspection boxes are drawn
    ASSERT_EQ(t.HyperlinkInfos().size(), 1u);
    const auto& link = t.HyperlinkInfos()[0];

    // Expected: the bounds of the link's quads on each line.
    std::map<int, Rect> lines;
    const auto& glyphs = t.Layout().glyphs;
    for (int i = link.StartIndex; i < link.EndIndex; ++i) {
        const auto& g = glyphs[i];
        // The first glyph of a line inserts its own rectangle; later glyphs on that line find it
        // there and widen it. The map is ordered by line number, which is the order expected of
        // BoxList.
        auto [it, fresh] = lines.try_emplace(g.line, Rect::MinMax(g.min, g.max));
        if (!fresh) {
            it->second = Rect::MinMax({std::min(it->second.XMin(), g.min.x), std::min(it->second.YMin(), g.min.y)},
                                      {std::max(it->second.XMax(), g.max.x), std::max(it->second.YMax(), g.max.y)});
        }
    }
    // With a single line the test would say nothing about wrapping, so the width of 220 must
    // really split the link.
    ASSERT_GE(lines.size(), 2u);
    ASSERT_EQ(link.BoxList.size(), lines.size());
    size_t k = 0;
    for (const auto& [line, expected] : lines) {
        const Rect& box = link.BoxList[k++];
        EXPECT_NEAR(box.XMin(), expected.XMin(), 1e-3) << "line " << line;
        EXPECT_NEAR(box.XMax(), expected.XMax(), 1e-3) << "line " << line;
        EXPECT_NEAR(box.YMin(), expected.YMin(), 1e-3) << "line " << line;
        EXPECT_NEAR(box.YMax(), expected.YMax(), 1e-3) << "line " << line;
    }

    // The inspection boxes sit on the click boxes and let taps through.
    std::vector<Node*> bounds;
    // The text node has no other children here, so its children are exactly the inspection boxes,
    // in box order.
    for (size_t i = 0; i < t.GetNode().ChildCount(); ++i) bounds.push_back(t.GetNode().Child(i));
    ASSERT_EQ(bounds.size(), link.BoxList.size());
    for (size_t i = 0; i < bounds.size(); ++i) {
        EXPECT_EQ(bounds[i]->Name(), "GOBoundBox[" + target + "]");
        auto* image = bounds[i]->GetComponent<engine::ui::Image>();
        ASSERT_NE(image, nullptr);
        EXPECT_FALSE(image->RaycastTarget());
        EXPECT_FLOAT_EQ(image->GetColor().a, 0.2f);
        const Rect world = engine::ui::RectTransform::Of(*bounds[i])->WorldRect();
        // Brings the image's centre from world space into the text's local space, where the click
        // boxes are defined.
        const Vec2 centre = t.GetNode().InverseTransformPoint(world.Center());
        EXPECT_NEAR(centre.x, link.BoxList[i].Center().x, 1e-2);
        EXPECT_NEAR(centre.y, link.BoxList[i].Center().y, 1e-2);
    }

    auto& browser = engine::DeviceBrowser::Current();
    // Taps the centre of each box once, so the browser and the toast list both grow by one per
    // line of the link.
    for (const Rect& box : link.BoxList) driver.TapAt(ScreenOf(t, box.Center()));
    // One tap per line's box, and every one of them opens the link.
    const size_t taps = link.BoxList.size();
    EXPECT_EQ(browser.Opened(), std::vector<std::string>(taps, target));
    EXPECT_EQ(engine::DeviceClipboard::Current().Text(), target);
    EXPECT_EQ(toasts, std::vector<std::string>(taps, "已复制到剪贴板"));

    // A tap on the text outside the link does nothing.
    driver.TapAt(ScreenOf(t, Rect::MinMax(glyphs[0].min, glyphs[0].max).Center()));
    // The first glyph lies before the link, so both counts stay where the box taps left them.
    EXPECT_EQ(browser.Opened().size(), taps);
    EXPECT_EQ(toasts.size(), taps);
}

TEST_F(TextEffectsTest, OnlyWebLinksOpenOthersAreCopiedOnly) {
    struct Case {
        const char* target;
        bool opens;
    };
    const Case cases[] = {{"https://kesh.example/a", true},
                          {"http://kesh.example/b", true},
                          {"javascript:alert(1)", false},
                          {"file:///etc/passwd", false},
                          {"kesh.example;rm", false},
                          {"mailto:help@kesh.example", false}};
    for (const Case& c : cases) {
        auto& t = MakeText<TextHyperlink>(std::string("<a href=") + c.target + ">链接</a>");
        // Set before the first frame, because the inspection boxes are drawn when the component
        // starts.
        t._showTestBound = false;
        Frames(1);
        t.GetMesh();
        ASSERT_EQ(t.HyperlinkInfos().size(), 1u) << c.target;
        // The browser record and the toast list keep growing over the rows, so each row compares
        // with the counts taken just before its tap.
        const size_t opened = engine::DeviceBrowser::Current().Opened().size();
        const size_t toasted = toasts.size();
        driver.TapAt(ScreenOf(t, t.HyperlinkInfos()[0].BoxList.at(0).Center()));
        EXPECT_EQ(engine::DeviceBrowser::Current().Opened().size(), opened + (c.opens ? 1 : 0)) << c.target;
        EXPECT_EQ(engine::DeviceClipboard::Current().Text(), c.target);
        EXPECT_EQ(toasts.size(), toasted + 1) << c.target;
        // A text left on the canvas could take the next row's tap; the extra frame lets the
        // removal go through.
        World().Destroy(t.GetNode());
        Frames(1);
    }
}

TEST_F(TextEffectsTest, OverlappingBoxesGoToTheEarlierLinkAndCutOffLinksGetNone) {
    auto& t = MakeText<TextHyperlink>("<a href=http://one.cn>甲</a><a href=http://two.cn>乙</a>");
    engine::ui::Mesh mesh = t.GetMesh();
    ASSERT_EQ(t.HyperlinkInfos().size(), 2u);
    // Copies, because InitHyperlinkBox below works on the component's own list while these indices
    // are still needed.
    const auto first = t.HyperlinkInfos()[0];
    const auto second = t.HyperlinkInfos()[1];
    // Both links' characters drawn on the same spot (as a modifier could).
    for (const auto* link : {&first, &second}) {
        for (int v = link->StartIndex * 4; v < link->EndIndex * 4; ++v) {
            // Turns v % 4 = 0, 1, 2, 3 into the corners (0, 0), (0, 10), (10, 10), (10, 0), so
            // both links' quads become the same 10 by 10 square.
            mesh.vertices[v].position = v % 4 < 2 ? Vec2{0, float(v % 2) * 10} : Vec2{10, float(1 - v % 2) * 10};
        }
    }
    t.InitHyperlinkBox(mesh);
    // The point (5, 5) is inside both boxes, so the order of the links decides.
    const auto* hit = t.LinkAt({5, 5});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->Name, "http://one.cn");

    // Characters built only up to the end of the first link: the second gets no box.
    mesh.vertices.resize(first.EndIndex * 4);
    // The first link ends at index 1, leaving 4 vertices. The second would start at vertex 4, past
    // the end, and must get an empty box list instead of a read out of range.
    t.InitHyperlinkBox(mesh);
    EXPECT_EQ(t.HyperlinkInfos()[0].BoxList.size(), 1u);
    EXPECT_TRUE(t.HyperlinkInfos()[1].BoxList.empty());
}

TEST_F(TextEffectsTest, TemplatesNameTheComponentsAndSetTheirFields) {
    // Must come before Instantiate, which finds component types by the names in the template.
    RegisterLobbyComponents();
    const auto tree = nlohmann::json::parse(R"({
        "name": "body",
        "components": [
            {"type": "RectTransform", "size": [600, 200]},
            {"type": "TextHyperlink", "text": "一二<a href=https://kesh.example>三</a>", "showTestBound": false}
        ],
        "children": [
            {"name": "title", "components": [
                {"type": "RectTransform", "size": [600, 100]},
                {"type": "Text", "text": "一二三四"},
                {"type": "textSpacing", "spacing_x": 4, "spacing_y": 0}]},
            {"name": "music", "components": [{"type": "MusicButton"}]}
        ]
    })");
    Node& node = World().Instantiate(tree, canvas);
    Frames(1);
    auto* text = node.GetComponent<TextHyperlink>();
    ASSERT_NE(text, nullptr);
    // Just "title" and "music": inspection boxes would be further children of this node, and
    // showTestBound turns them off.
    EXPECT_EQ(node.ChildCount(), 2u);  // no inspection boxes
    EXPECT_FALSE(node.Find("music")->ActiveSelf());
    auto* title = node.Find("title")->GetComponent<Text>();
    ASSERT_NE(title, nullptr);
    ASSERT_NE(title->GetNode().GetComponent<textSpacing>(), nullptr);
    const auto offsets = Offsets(*title);
    ASSERT_EQ(offsets.size(), 4u);
    // The fourth character is in column 3, so it moves by 3 * 4 = 12.
    EXPECT_NEAR(offsets[3].x, 12.0f, 1e-3);
    text->GetMesh();
    ASSERT_EQ(text->HyperlinkInfos().size(), 1u);
    EXPECT_EQ(LinkGlyphs(*text, text->HyperlinkInfos()[0]), U"三");
}

}  // namespace
}  // namespace kesh::test
