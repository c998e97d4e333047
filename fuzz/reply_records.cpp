// Game-server and WeChat replies, and the native bridges' answers: every
// reader the client has, fed the same text, through the reply checker as
// the scenes call it (its refusal toast and alert included).

#include "account/BridgeRecord.h"
#include "account/Events.h"
#include "account/IOSLoginModule.h"
#include "account/Login.h"
#include "account/WeChatModule.h"
#include "foundation/Get_Bag_Data.h"
#include "foundation/Get_Hall_Store.h"
#include "foundation/Get_Share_Link.h"
#include "foundation/Get_Start_Game.h"
#include "foundation/Get_User_Gold.h"
#include "foundation/NetMgr.h"
#include "fuzz/FuzzSupport.h"
#include "hall/Hall_Net.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"

namespace {

using CallBack = NetMgr::CallBack;

// Reads the text as a T and hands the record to the reply checker, the path on which a refusal can
// raise a toast or alert. Text that gives no record stops at the read.
template <typename T>
void CheckThroughEnvelope(const std::string& text) {
    if (const auto record = CallBack::Read<T>(text)) CallBack::IsNoError(*record);
}

// Reads with the Hall_Net reader alone and drops the result, so the checker never sees these
// records.
template <typename T>
void ReadOnly(const std::string& text) {
    (void)Hall_Net::ReadReply<T>(text);
}

void ReadServerReplies(const std::string& text) {
    // This overload takes the raw text, so the checker meets the input even when none of the
    // record types below can be read from it.
    CallBack::IsNoError(text);
    CheckThroughEnvelope<Hall_Net::Fail_And_Success>(text);
    CheckThroughEnvelope<Hall_Net::Hall_Get_User>(text);
    CheckThroughEnvelope<Hall_Net::Get_Rank_Level>(text);
    CheckThroughEnvelope<Hall_Net::Get_User_Health>(text);
    CheckThroughEnvelope<Hall_Net::Get_User_Gold>(text);
    CheckThroughEnvelope<Hall_Net::Get_Start_Game>(text);
    CheckThroughEnvelope<Hall_Net::Get_Bag_Data>(text);
    CheckThroughEnvelope<Hall_Net::Get_Hall_Store>(text);
    CheckThroughEnvelope<Hall_Net::Get_Share_Link>(text);
    CheckThroughEnvelope<Hall_Net::Reply<Hall_Net::Set_User_Data>>(text);
    // Both types already went through the checker above; here they take the reader that
    // GamePlaceholder::Win also uses, without it.
    ReadOnly<Hall_Net::Get_Start_Game>(text);
    ReadOnly<Hall_Net::Get_Share_Link>(text);
}

void ReadAccountReplies(const std::string& text) {
    using Quon::Kesh::Login;
    (void)Login::updateVersionStruct::Read(text);
    (void)Login::LoginResStruct::Read(text);
    (void)Login::UserInfoRes::Read(text);
    // Unlike the readers above, this one fills a caller's record and reports through its return
    // value, so Succeeded is asked only after a successful read.
    Quon::Kesh::WeChatModule::AccessTokenRes token;
    if (Quon::Kesh::WeChatModule::AccessTokenRes::Read(text, token)) (void)token.Succeeded();
    (void)Quon::Kesh::ReadBridgeRecord<Quon::Kesh::WeChatModule::wxCallbackStruct>(text);
    (void)Quon::Kesh::ReadBridgeRecord<Quon::Kesh::IOSLoginModule::CallbackStruct>(text);
    (void)Quon::Kesh::ReadBridgeRecord<Quon::Kesh::Events::ChannelSDK::CallbackStruct>(text);
}

// What the checker put on screen goes before the next input.
void ClearScreen(engine::World& world) {
    // Order matters: the roots are destroyed, one frame of a sixtieth of a second runs, and only
    // then is the checker's own state reset, so that frame cannot leave state behind for the next
    // input.
    for (engine::Node* root : world.Roots()) world.Destroy(*root);
    world.Frame(1.0f / 60.0f);
    CallBack::ResetProcessState();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(kesh::fuzz::AsText(data, size));
    // Returning -1 tells libFuzzer to keep the input out of its corpus, while 0 lets it in.
    if (kesh::fuzz::NestsDeeperThan(text, kesh::fuzz::kNestingGuard)) return -1;
    engine::World& world = kesh::fuzz::SharedWorld();
    ReadServerReplies(text);
    ReadAccountReplies(text);
    ClearScreen(world);
    return 0;
}
