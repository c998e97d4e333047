/*
 * Checks the template cache, the screen rules chosen from the device model, and scene loading from
 * a routine. The cache test changes what is on disk behind the cache's back and expects unchanged
 * answers. The device test feeds model names through the settings, and the loading test starts the
 * routine from a small component, because a routine needs a node to run on.
 */
#include "foundation/DataMgrScenes.h"
#include "foundation/ResMgr.h"
#include "platform/assets/Resources.h"
#include "tests/popups/PopupFixture.h"

#include <fstream>
#include <vector>

namespace popups_test {
namespace {

using SceneLoadingTest = PopupFixture;

TEST_F(SceneLoadingTest, TemplatesAreLoadedOnceAndMissesAreRemembered) {
    const ResMgr::Prefab alert = ResMgr::GetPrefab("Pub_UI/Alert");
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(ResMgr::GetPrefab("Pub_UI/NoSuchMenu"), nullptr);

    // Take every resource away and add the missing one: the cache answers
    // as before, without looking again.
    auto& resources = engine::Resources::Get();
    resources.ClearRoots();
    resources.AddRoot(hw.DataDir());
    std::filesystem::create_directories(hw.DataDir() / "Pub_UI");
    std::ofstream(hw.DataDir() / "Pub_UI" / "NoSuchMenu.json") << R"({"name":"NoSuchMenu"})";
    resources.UnloadUnused();

    // Comparing with the pointer obtained earlier proves that the same object is handed out, not
    // an equal one loaded again.
    EXPECT_EQ(ResMgr::GetPrefab("Pub_UI/Alert"), alert);
    EXPECT_EQ(ResMgr::GetPrefab("Pub_UI/NoSuchMenu"), nullptr);
    // The miss takes a cache entry just as the hit does, hence 2.
    EXPECT_EQ(ResMgr::CachedCount(), 2u);
}

TEST_F(SceneLoadingTest, TheDeviceModelDecidesTheCanvasMatchAndTheTopRowDrop) {
    struct Case {
        const char* model;
        float match;
        bool iPhone14;
    };
    // The match is 1 for iPad models and 0 for the rest, while the flag follows the iPhone14
    // prefix. Case and surrounding blanks do not matter, as "  IPAD8,3 " shows, and "ip" and ""
    // cover names shorter than either prefix.
    const std::vector<Case> cases = {
        {"iPad13,1", 1.0f, false},   {"iPhone14,2", 0.0f, true}, {"iPhone13,4", 0.0f, false},
        {"iphone1", 0.0f, false},    {"  IPAD8,3 ", 1.0f, false}, {"iphone14", 0.0f, true},
        {"ip", 0.0f, false},         {"", 0.0f, false},          {"desktop", 0.0f, false},
    };
    auto& scaler = *canvas->GetComponent<engine::ui::CanvasScaler>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("model \"") + c.model + "\"");
        engine::Settings::Set("/device/model", c.model);
        // 0.5 is neither of the expected results, so a call that left the scaler untouched would
        // fail in every case.
        scaler.SetMatchWidthOrHeight(0.5f);
        DataMgrScenes::judgeISIpad(canvas);
        EXPECT_FLOAT_EQ(scaler.MatchWidthOrHeight(), c.match);
        EXPECT_EQ(DataMgrScenes::judgeIPhone14(), c.iPhone14);
    }
    DataMgrScenes::judgeISIpad(nullptr);  // nothing to fit
}

// Starts a scene load from a component, as the hall and the games do.
class SceneStarter : public engine::Component {
public:
    std::string scene;
    void Start() override { StartRoutine(DataMgrScenes::LoadScene(scene)); }
};

TEST_F(SceneLoadingTest, LoadSceneLandsInTheBackgroundAndAMissingSceneChangesNothing) {
    World().RegisterScene("Next", [](engine::World& w) { w.CreateRoot("NextRoot"); });
    struct Case {
        const char* scene;
        const char* activeAfter;
        bool logged;
    };
    // The missing scene has to come first: it expects the active scene to be still empty, which no
    // longer holds once Next has been loaded.
    for (const Case& c : std::vector<Case>{{"Nowhere", "", true}, {"Next", "Next", false}}) {
        SCOPED_TRACE(c.scene);
        hw.Log().Clear();
        engine::Node& host = World().CreateRoot("starter");
        // The starter must survive the change of scene, both for its routine to finish and for the
        // reference to be valid when it is destroyed below.
        World().MakePersistent(host);
        host.AddComponent<SceneStarter>().scene = c.scene;
        Frames(3);
        EXPECT_EQ(World().ActiveScene(), c.activeAfter);
        EXPECT_EQ(hw.Log().Count(engine::LogLevel::Error) > 0, c.logged);
        EXPECT_EQ(World().RoutineCount(), 0u) << "the routine has ended";
        World().Destroy(host);
        Frames(1);
    }
}

}  // namespace
}  // namespace popups_test
