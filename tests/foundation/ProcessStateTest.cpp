// Every static of the foundation that a test could leave behind is back to
// what a new process starts with once the next headless world starts.

#include "foundation/CommonCsv.h"
#include "foundation/Debug.h"
#include "foundation/EventsBase.h"
#include "foundation/Hall_DataMgr.h"
#include "foundation/LevelDataMgr.h"
#include "foundation/LobbyToast.h"
#include "foundation/MusicMgr.h"
#include "foundation/Net.h"
#include "foundation/NetMgr.h"
#include "foundation/Notice.h"
#include "foundation/ResMgr.h"
#include "platform/services/Settings.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A channel that lives for the process, as the framework's channels do.
Quon::Kesh::EventsBase processChannel;
// Both counters show whether a callback from before the new world is still called. They live
// outside the test because the callbacks may outlast it.
int heard = 0;
int toasted = 0;

// One static to check: dirty moves it away from its starting value, and fresh tells whether that
// value is back. A new static in the foundation needs an entry of this kind in the table below.
struct Holder {
    const char* name;
    std::function<void()> dirty;
    std::function<bool()> fresh;
};

TEST(FoundationProcessState, ANewHeadlessWorldStartsEveryHolderAfresh) {
    // Each dirty value must differ from the starting one, or the check would prove nothing:
    // ShockSwitch starts as true and is therefore set to false. The settings entry relies on a
    // missing key reading as 0.
    const Holder holders[] = {
        {"Net", [] { Quon::Kesh::Net::Public::SetDev(true); }, [] { return !Quon::Kesh::Net::Public::GetDev(); }},
        {"LevelDataMgr", [] { LevelDataMgr::curLevel = 7; }, [] { return LevelDataMgr::curLevel == 0; }},
        {"CommonCsv", [] { CommonCsv::PropData[1] = {}; }, [] { return CommonCsv::PropData.empty(); }},
        {"Hall_DataMgr", [] { Hall_DataMgr::nextHealthTime = 99; }, [] { return Hall_DataMgr::nextHealthTime == 0; }},
        {"MusicMgr", [] { MusicMgr::ShockSwitch = false; }, [] { return MusicMgr::ShockSwitch; }},
        {"NetMgr", [] { NetMgr::CallBack::IsTips = true; }, [] { return !NetMgr::CallBack::IsTips; }},
        {"Notice", [] { Quon::Kesh::Notice::MB::ToastGo = std::make_shared<const nlohmann::json>(); },
         [] { return Quon::Kesh::Notice::MB::ToastGo == nullptr; }},
        {"ResMgr", [] { ResMgr::GetPrefab("Pub_UI/NoSuchMenu"); }, [] { return ResMgr::CachedCount() == 0; }},
        {"Debug", [] { Quon::Kesh::Debug::showLog = true; }, [] { return !Quon::Kesh::Debug::showLog; }},
        {"Settings", [] { engine::Settings::Set("/test/left_over", 1); },
         [] { return engine::Settings::Int("/test/left_over") == 0; }},
        {"event channel", [] { processChannel.On(Quon::Kesh::EventsBase::EventCallBack<>([] { ++heard; })); },
         [] {
             // A channel can't be asked here for its listeners, so the check emits and counts. One
             // listener left over would raise heard from 0 to 1.
             heard = 0;
             processChannel.Emit();
             return heard == 0;
         }},
        {"LobbyToast", [] { LobbyToast::SetSink([](const std::string&) { ++toasted; }); },
         [] {
             // The same idea for the sink: a toast is shown, and a sink left from before would
             // count it.
             toasted = 0;
             LobbyToast::Show("left over");
             return toasted == 0;
         }},
    };
    // Everything is made dirty before the world starts, so a single start has to restore all of
    // it. The world then stays alive while the fresh checks run.
    for (const Holder& h : holders) h.dirty();
    kesh::test::HeadlessWorld hw;
    for (const Holder& h : holders) EXPECT_TRUE(h.fresh()) << h.name;
}

}  // namespace
