/*
 * Builds node trees from JSON templates and checks the result, along with the file and settings
 * reading that feeds such data in. Each test makes its own HeadlessWorld. Trees come either from
 * JSON parsed in place or from files written under the world's data directory and looked up
 * through Resources. Component types must be registered under their template name before a tree
 * that uses them is built. Resources is reached through a static accessor, so a test clears its
 * roots before adding one.
 */
#include "platform/assets/Resources.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/services/Settings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiComponents.h"

#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <fstream>

using engine::Node;
using kesh::test::HeadlessWorld;

namespace {

// A registered component with one authored field and one run-time handler.
class Label : public engine::Component {
public:
    std::string text;
    // Neither Load nor Save touches the handler, so it is run-time state that the clone test
    // expects to be empty in a copy.
    std::function<void()> onTap;
    // Stays -1 until Awake runs, so it can't be mistaken for a real count of 0 children.
    int awakeChildren = -1;
    // A missing "text" gives an empty string, but one of another type makes nlohmann's value()
    // throw.
    void Load(const nlohmann::json& f) override { text = f.value("text", ""); }
    void Save(nlohmann::json& f) const override { f["text"] = text; }
    void Awake() override { awakeChildren = static_cast<int>(GetNode().ChildCount()); }
};

// Only Button_twoButton is marked inactive; Button_confirm below it has no flag of its own and is
// hidden through its parent. The last name holds a space, brackets and non-ASCII characters to try
// path lookup on them.
const nlohmann::json kAlert = R"json({
  "name": "Alert",
  "components": [{"type": "TestLabel", "text": "root"}],
  "children": [
    {"name": "BG", "position": [0, 10, 2], "children": [
      {"name": "title", "components": [{"type": "TestLabel", "text": "提示"}]},
      {"name": "Button_twoButton", "active": false, "children": [
        {"name": "Button_confirm"}, {"name": "遮罩 (1)"}]}
    ]}
  ]})json"_json;

// Binary mode keeps line ends as given, and the temporary stream closes at the end of its
// statement, so the file can be read once this returns.
void WriteFile(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

}  // namespace

TEST(Templates, InstantiateBuildsTheWholeTreeBeforeWakingItAndFindsByPath) {
    HeadlessWorld hw;
    engine::ComponentRegistry::Register<Label>("TestLabel");
    Node& canvas = hw.World().CreateRoot("Canvas");
    Node& alert = hw.World().Instantiate(kAlert, &canvas);
    // BG is the root's one direct child, hence 1; waking the component before the children were
    // added would give 0.
    EXPECT_EQ(alert.GetComponent<Label>()->awakeChildren, 1) << "children exist when Awake runs";
    EXPECT_EQ(alert.Find("BG/title")->GetComponent<Label>()->text, "提示");
    // A search from a node passes through the inactive Button_twoButton, unlike the world's Find
    // below.
    EXPECT_EQ(alert.Find("BG/Button_twoButton/遮罩 (1)")->Name(), "遮罩 (1)");
    EXPECT_EQ(alert.Find("BG/missing"), nullptr);
    // The title has no position of its own, so its world y of 10 comes from BG.
    EXPECT_EQ(alert.Find("BG/title")->Position().y, 10.0f);
    // Scene-wide search sees active objects only.
    EXPECT_EQ(hw.World().Find("Button_confirm"), nullptr);
    EXPECT_EQ(hw.World().Find("Canvas/Alert/BG/Button_twoButton/Button_confirm"), nullptr);
    EXPECT_NE(hw.World().Find("Canvas/Alert/BG/title"), nullptr);
    EXPECT_EQ(hw.World().FindPath("*/Alert/BG/title"), alert.Find("BG/title"));
    alert.Find("BG/Button_twoButton")->SetActive(true);
    EXPECT_NE(hw.World().Find("Button_confirm"), nullptr);
}

TEST(Templates, CloneCopiesAuthoredStateButNotRunTimeHandlers) {
    HeadlessWorld hw;
    engine::ComponentRegistry::Register<Label>("TestLabel");
    Node& live = hw.World().Instantiate(kAlert, nullptr);
    auto* label = live.Find("BG/title")->GetComponent<Label>();
    // Differs from the template's text, so the check on the copy shows that Clone reads the live
    // node and not kAlert.
    label->text = "changed at run time";
    label->onTap = [] {};
    live.Find("BG")->SetLocalScale({2, 2, 1});
    Node& copy = hw.World().Clone(live, nullptr);
    auto* copied = copy.Find("BG/title")->GetComponent<Label>();
    EXPECT_EQ(copied->text, "changed at run time");
    EXPECT_FALSE(copied->onTap);
    EXPECT_EQ(copy.Find("BG")->LocalScale().x, 2.0f);
    EXPECT_FALSE(copy.Find("BG/Button_twoButton")->ActiveSelf());
}

TEST(Templates, ReparentKeepsWorldPositionAndSiblingOrderCanChange) {
    HeadlessWorld hw;
    Node& a = hw.World().CreateRoot("a");
    a.SetLocalPosition({100, 50});
    a.SetLocalScale({2, 2, 1});
    Node& b = hw.World().CreateRoot("b");
    b.SetLocalPosition({10, 10});
    // With true the world position is kept and the local one is worked out from the parent: x is
    // (10 - 100) / 2 = -45.
    b.SetParent(&a, true);
    EXPECT_FLOAT_EQ(b.Position().x, 10.0f);
    EXPECT_FLOAT_EQ(b.LocalPosition().x, -45.0f);
    for (const char* n : {"x", "y", "z"}) a.AddChild(n);
    // The children stand as b, x, y, z before this, since b was attached first.
    a.Find("z")->SetAsFirstSibling();
    std::string order;
    for (Node* c : a.Children()) order += c->Name() + " ";
    EXPECT_EQ(order, "z b x y ");
    // A null parent makes z a root again, placed after the existing ones.
    a.Find("z")->SetParent(nullptr);
    EXPECT_EQ(hw.World().Roots().back()->Name(), "z");
}

TEST(Resources, LoadsByExtensionlessPathWithCaseFallbackAndCachesTemplates) {
    HeadlessWorld hw;
    const auto root = hw.DataDir() / "res";
    WriteFile(root / "Common/CSV/Table.csv", "a,b\r\n1,2\r\n");
    WriteFile(root / "Pub_UI/Alert.json", kAlert.dump());
    WriteFile(root / "Pub_UI/Broken.json", "{not json");
    auto& res = engine::Resources::Get();
    // Roots added by an earlier test in the same process could otherwise answer these lookups.
    res.ClearRoots();
    res.AddRoot(root);
    EXPECT_EQ(res.LoadText("Common/CSV/Table"), "a,b\r\n1,2\r\n") << "bytes kept as they are";
    EXPECT_EQ(res.LoadText("common/csv/table").value_or(""), "a,b\r\n1,2\r\n");
    // Joined to the root, this path would lead back to the existing Table.csv, so the empty result
    // means that ".." is refused, not that the file is missing.
    EXPECT_FALSE(res.LoadText("../res/Common/CSV/Table"));
    // Equal results mean that the second call hands back the cached template instead of parsing
    // the file again.
    EXPECT_EQ(res.LoadTemplate("Pub_UI/Alert"), res.LoadTemplate("Pub_UI/Alert"));
    EXPECT_EQ(res.LoadTemplate("Pub_UI/Broken"), nullptr);
    EXPECT_EQ(res.LoadTemplate("Pub_UI/Missing"), nullptr);

    engine::ComponentRegistry::Register<Label>("TestLabel");
    Node& canvas = hw.World().CreateRoot("Canvas");
    Node* alert = engine::InstantiateTemplate(hw.World(), "Pub_UI/Alert", &canvas);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->Path(), "Canvas/Alert");
}

TEST(Templates, FieldsOfTheWrongTypeKeepTheirDefaultsAndTheTreeIsStillBuilt) {
    HeadlessWorld hw;
    // Each field is judged alone, and position even by element: "a" leaves x at 0 while 5 still
    // becomes y. A scale that is a plain number leaves 1, 1, 1.
    const auto tree = R"json({"name": "Menu", "active": "yes", "position": ["a", 5], "scale": 2,
        "components": [{"type": 7}, "junk"],
        "children": [{"name": 3}, 42, {"name": "BG"}]})json"_json;
    Node& menu = hw.World().Instantiate(tree, nullptr);
    EXPECT_TRUE(menu.ActiveSelf());
    EXPECT_EQ(menu.LocalPosition(), engine::Vec3(0, 5, 0));
    EXPECT_EQ(menu.LocalScale(), engine::Vec3(1, 1, 1));
    // The entry named 3 and the bare 42 still become nodes, so child counts and indexes match the
    // template's list.
    EXPECT_EQ(menu.ChildCount(), 3u);
    EXPECT_NE(menu.Find("BG"), nullptr);
}

TEST(Templates, DamagedTemplatesAreRefusedOrReadWithinRange) {
    HeadlessWorld hw;
    engine::ui::RegisterComponents();
    const auto root = hw.DataDir() / "res";
    // 30,000 levels once overflowed the builder's stack.
    std::string deep;
    // Each turn opens an object and its children array; the second loop closes both, so the text
    // is valid JSON and only its depth is at issue.
    for (int i = 0; i < 30000; ++i) deep += R"({"name":"n","children":[)";
    deep += R"({"name":"leaf"})";
    for (int i = 0; i < 30000; ++i) deep += "]}";
    WriteFile(root / "Pub_UI/Deep.json", deep);
    // Cut to 32 bits, 4294967299 would become 3 and 4294967296 would become 0, both plausible
    // values. The checks below tell such wrapping from saturation, and show that layer falls back
    // to 0 while the other two saturate.
    WriteFile(root / "Pub_UI/Huge.json", R"({"name": "Huge", "layer": 4294967299, "components": [{"type": "Canvas", "sortOrder": 1e300}],
        "children": [{"name": "label", "components": [{"type": "Text", "fontSize": 4294967296}]}]})");
    auto& res = engine::Resources::Get();
    res.ClearRoots();
    res.AddRoot(root);
    Node& canvas = hw.World().CreateRoot("Canvas");
    EXPECT_EQ(engine::InstantiateTemplate(hw.World(), "Pub_UI/Deep", &canvas), nullptr);
    EXPECT_TRUE(hw.Log().Contains("nested deeper than 128"));

    Node* huge = engine::InstantiateTemplate(hw.World(), "Pub_UI/Huge", &canvas);
    ASSERT_NE(huge, nullptr);
    EXPECT_EQ(huge->GetComponent<engine::ui::Canvas>()->SortOrder(), 2147483647);
    EXPECT_EQ(huge->Layer(), 0) << "2^32 + 3 is no layer 3";
    EXPECT_EQ(huge->Find("label")->GetComponent<engine::ui::Text>()->FontSize(), 2147483647);
    EXPECT_TRUE(hw.Log().Contains("template field \"fontSize\": 4294967296 is past the int range, saturated"));
}

TEST(Settings, AnIntSettingPastTheRangeSaturatesAndADeepFileIsRefused) {
    HeadlessWorld hw;
    // The fallback of 5 passed below differs from both limits, so a fallback can't pass for
    // saturation.
    engine::Settings::Set("/test/big", 1e30);
    engine::Settings::Set("/test/small", -1e30);
    EXPECT_EQ(engine::Settings::Int("/test/big", 5), 2147483647);
    // Written as a difference because 2147483648 doesn't fit an int, so negating it wouldn't give
    // an int constant.
    EXPECT_EQ(engine::Settings::Int("/test/small", 5), -2147483647 - 1);

    const auto file = hw.DataDir() / "settings.json";
    // The brackets balance, so the 200 nested arrays are well-formed and the refusal comes from
    // their depth.
    WriteFile(file, R"({"server": {"release_url": )" + std::string(200, '[') + std::string(200, ']') + "}}");
    EXPECT_FALSE(engine::Settings::Load(file));
    EXPECT_TRUE(hw.Log().Contains("not a JSON object; using defaults"));
}
