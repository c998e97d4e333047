#pragma once
// The mailbox: the player's mails page by page (30 a page; pulling past the
// end of a full list asks for the next one), one mail's details, claiming
// all gifts at once and deleting all mails. Each list reply carries the
// request it answers, so a page that arrives after a reset or twice is
// dropped instead of listing mails again.

#include "hall/HallMenu.h"
#include "hall/Hall_Net_Mail.h"

#include <vector>

namespace engine::ui {
class Image;
}

class hallMgr;
class hall_mailDetails;

class hall_mailMenu : public HallMenu {
public:
    static constexpr int kPageSize = 30;

    engine::Ref<::hallMgr> hallMgr;
    engine::Ref<engine::Node> loadingBox;
    engine::Ref<engine::Node> mailDetailsMenu;
    std::vector<engine::Ref<engine::Node>> mailList;
    std::vector<Hall_Net::Mail_Data> mailDataList;
    engine::Ref<engine::Node> allDeleteMenu, allDeleteBG;
    engine::Ref<engine::Node> receiveMenu, receiveBG;
    std::vector<engine::Ref<engine::Node>> giftList;
    int curPage = 0;
    bool isWait = false;

    void openMailMenu();
    void clearData();
    void getMail();
    void createMail(const std::vector<Hall_Net::Mail_Data>& page);
    void getAllReceiveData();
    void allReceive();
    void deleteMail();

    // The list icon of a mail: gift claimed or not, else read or not.
    static std::string MailIcon(const Hall_Net::Mail_Data& mail);

    void Awake() override;

private:
    std::vector<std::string> CloseButtons() const override { return {"BG/Button_Close"}; }
    engine::Node& CreatePanel(const std::string& path, engine::Ref<engine::Node>& bg);
    static void ClosePanel(const engine::Ref<engine::Node>& menu, const engine::Ref<engine::Node>& bg);
    void OnScroll(float position);
    void OnListReply(const std::string& reply, int generation, int page);
    void OpenMail(size_t index);
    engine::Node& CardAt(size_t index);
    void RefreshTotals();

    int generation_ = 0;  // bumped by each reset: replies of older requests are stale
};
