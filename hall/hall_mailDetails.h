#pragma once
// One mail opened from the mailbox: its title, a three-part text whose middle
// may hold links, an optional picture the player can save to the album, and
// its gifts with the claim button.

#include "hall/Hall_Net_Mail.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <string>
#include <vector>

namespace engine {
class Node;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

class TextHyperlink;
class hallMgr;

class hall_mailDetails : public engine::Component {
public:
    static constexpr float kSaveGuard = 1.0f;

    engine::Ref<::hallMgr> hallMgr;
    engine::Ref<engine::Node> menuBG;
    std::vector<engine::Ref<engine::Node>> giftList;
    engine::Ref<engine::ui::Button> receiveBtn;
    engine::Ref<engine::ui::Text> titleText;
    engine::Ref<engine::ui::Text> headText;
    engine::Ref<TextHyperlink> detailsText;
    engine::Ref<engine::ui::Text> tailText;
    engine::Ref<engine::ui::Image> detailsImage;
    Hall_Net::Mail_Details curMailData;
    engine::Ref<engine::ui::Image> curSelectMail;
    bool isReceive = false;
    bool isSaveIamge = false;

    void initMailDetails();
    void openMailDetails(const Hall_Net::Mail_Details& data, engine::ui::Image* mail);
    void receiveMail();
    void closeMailDetails();

    // Escapes as a pattern unescaper reads them ("\n" a line break, "\t" a
    // tab, "\\" a backslash, ...); an escape it does not know stays as written.
    static std::string Unescape(std::string_view text);
    // A gift row under `list` showing `num` of item `type` (0 hearts, 1 gold,
    // 2 diamonds, 3 coupons, else a prop id); rows are reused, then copied.
    static void setGift(std::vector<engine::Ref<engine::Node>>& list, int type, int num);
    static void setGifts(std::vector<engine::Ref<engine::Node>>& list, const Hall_Net::Mail_Reward_Contents& gifts);

    bool WantsUpdate() const override { return false; }

private:
    void ShowClaimed(bool claimed);
    void OnReceiveReply(const std::string& reply);
    void SavePicture();
    engine::Routine DownloadPicture(std::string url);
};
