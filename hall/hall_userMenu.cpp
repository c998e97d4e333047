/*
 * Fills the user card from server data and sends nickname changes. Awake binds the widgets, so it
 * must run before the setters, which use those refs unchecked. Both the full user record and a
 * rename reply end in setUser, which changes only the fields that carry a value. A rename goes
 * from the confirm button through Rename to the server, and only the reply changes the name on the
 * card, in OnRenameReply.
 */
#include "hall/hall_userMenu.h"

#include "foundation/AnimationMgr.h"
#include "foundation/Hall_DataMgr.h"
#include "foundation/LevelDataMgr.h"
#include "foundation/Net.h"
#include "foundation/NetMgr.h"
#include "hall/HallUi.h"
#include "hall/hallMgr.h"
#include "platform/services/DeviceClipboard.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/TemplateWiring.h"
#include "platform/ui/Text.h"

using Hall_Net::Hall_Set_User;

void hall_userMenu::Awake() {
    engine::Node& self = GetNode();
    hallMgr = HallUi::HallCanvas().GetComponent<::hallMgr>();
    engine::Node& bg = engine::ui::NeedChild(self, "BG");

    engine::Node& rename = HallUi::Instantiate("Pub_Hall/renameMenu", self);
    renameMenu = &rename;
    renameMenuBG = &engine::ui::NeedChild(rename, "BG");
    engine::ui::OnClick(engine::ui::NeedChild(*renameMenuBG, "Button_Close"), *this, [this] { CloseRename(); });
    engine::ui::OnClick(engine::ui::NeedChild(*renameMenuBG, "confirmBtn"), *this, [this] { Rename(); });
    // The panel starts hidden; the edit button shows it, and CloseRename hides it again once its
    // closing animation is over.
    rename.SetActive(false);

    nicknameText = &engine::ui::NeedComponent<engine::ui::Text>(bg, "Avatar/InputField_nickname/Text");
    userID = &engine::ui::NeedComponent<engine::ui::Text>(bg, "Avatar/InputField_ID/Text");
    maxLevel = &engine::ui::NeedComponent<engine::ui::Text>(bg, "Avatar/toplevel/Text");
    starText = &engine::ui::NeedComponent<engine::ui::Text>(bg, "Avatar/starcount/Text");
    // The player's own name as typed, never markup.
    nicknameText->SetRichText(false);
    // Stand-by texts, shown until setUserData brings the real values.
    nicknameText->SetText(kPlaceholderName);
    userID->SetText("9999999");
    maxLevel->SetText("2-3");
    starText->SetText("99");

    engine::ui::OnClick(engine::ui::NeedChild(bg, "Avatar/InputField_nickname/editBtn"), *this, [this] {
        renameMenu->SetActive(true);
        AnimationMgr::ShowMenu(*renameMenuBG, nullptr);
    });
    engine::ui::OnClick(engine::ui::NeedChild(bg, "Avatar/InputField_ID/copyBtn"), *this, [this] {
        engine::DeviceClipboard::Current().SetText(userID->GetText());
    });
    body = &engine::ui::NeedComponent<engine::ui::Image>(bg, "Avatar/Character/Image_Body");
    face = &engine::ui::NeedComponent<engine::ui::Image>(bg, "Avatar/Character/Image_Face");
    hair = &engine::ui::NeedComponent<engine::ui::Image>(bg, "Avatar/Character/Image_Hair");
    kit = &engine::ui::NeedComponent<engine::ui::Image>(bg, "Avatar/Character/Image_Kit");
    HallMenu::Awake();
}

void hall_userMenu::openUserMenu() { OpenMenu(); }

void hall_userMenu::setUserData(const Hall_Net::Get_User_Data& data) {
    // An empty name skips setUser altogether, so an avatar that comes without a name is not
    // applied here either.
    if (!data.usr_name.empty()) setUser(Hall_Net::Set_User_Data{data.usr_name, data.usr_avatar});
    userID->SetText(data.uid);
    // Stars and highest level are read from LevelDataMgr, not from `data`, so its values must be
    // current before this call.
    starText->SetText(std::to_string(LevelDataMgr::AllBigStars));
    maxLevel->SetText(LevelDataMgr::GetMaxLevel());
}

void hall_userMenu::setUser(const Hall_Net::Set_User_Data& data) {
    if (!data.usr_name.empty()) nicknameText->SetText(data.usr_name);
    // Without an avatar, or with one that does not parse, the pictures stay as they are and the
    // hall is not told.
    if (!data.usr_avatar) return;
    const auto parts = HallUi::ParseAvatar(*data.usr_avatar);
    if (!parts) return;
    // Parts run face, kit, hair, body, as the face atlas numbers them.
    const engine::Ref<engine::ui::Image>* images[4] = {&face, &kit, &hair, &body};
    // The index is both the face type and the place in the parsed avatar: type 1 takes the second
    // part and sets `kit`.
    for (int type = 0; type < 4; ++type) {
        (*images[type])->SetSprite(Hall_DataMgr::GetFaceSprite(type, (*parts)[static_cast<size_t>(type)]));
    }
    if (::hallMgr* hall = hallMgr.TryGet()) hall->setUserImage(data);
}

void hall_userMenu::Rename() {
    engine::HttpForm form;
    form.Add("nickname", engine::ui::NeedComponent<engine::ui::InputField>(*renameMenuBG, "InputField").GetText());
    // The reply may come after the card is gone; the ref then turns up empty and the reply is
    // dropped.
    engine::Ref<hall_userMenu> self(this);
    Quon::Kesh::Net::Post("/app/user/set_name", form, [self](const std::string& reply) {
        if (hall_userMenu* card = self.TryGet()) card->OnRenameReply(reply);
    });
}

void hall_userMenu::OnRenameReply(const std::string& reply) {
    const auto renamed = NetMgr::CallBack::Read<Hall_Set_User>(reply);
    // An unreadable reply or one with an error leaves the old name on the card and the panel open.
    if (!renamed || !NetMgr::CallBack::IsNoError(*renamed)) return;
    AnimationMgr::ToastTip(&HallUi::HallCanvas(), "更换昵称成功");
    setUser(renamed->data);
    if (::hallMgr* hall = hallMgr.TryGet()) hall->updataRank();
    CloseRename();
}

void hall_userMenu::CloseRename() {
    engine::Ref<engine::Node> panel = renameMenu;
    // The node is switched off only when the animation ends, or it would vanish at once. The
    // callback holds the panel's ref instead of `this`, so it does not depend on the card.
    AnimationMgr::HideMenu(*renameMenuBG, [panel] {
        if (engine::Node* p = panel.TryGet()) p->SetActive(false);
    });
}
