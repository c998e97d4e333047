#pragma once
// The 7-day sign-in panel with its week box. It asks the server for the
// week and opens by itself only while today is still to be signed; its
// button signs in once. A close button lets the player leave it unsigned
// (also after a refused sign-in, when the sign button stays inert).

#include "hall/HallMenu.h"
#include "hall/Hall_Net.h"

#include <cstdint>
#include <functional>

namespace engine::ui {
class Image;
}

class hallMgr;

class hall_dailyMenu : public HallMenu {
public:
    // Slot states: exactly the state's child is shown.
    enum State { Lock = 0, Failed = 1, Finish = 2, ToBeSign = 3 };

    engine::Ref<::hallMgr> hallMgr;
    engine::Ref<engine::Node> dayItem;
    bool isSign = false;

    // The current Unix time in seconds (tests put a virtual clock here).
    std::function<int64_t()> unixNow;

    void GetDailySign();
    void setSignData(const Hall_Net::Daily_Sign_Data& data);
    static void setIcon(engine::Node& icon, int state);
    static void setSignReward(engine::ui::Image& item, const Hall_Net::Daily_Sign_Reward& reward);
    void signIn();

    void Awake() override;

private:
    void OnSigned(const std::string& reply);
    engine::Node& WeekBox() const;
};
