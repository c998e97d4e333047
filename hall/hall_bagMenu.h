#pragma once
// The bag: the system items (currency-like items kept under string keys,
// among them the challenge coupons) with an info box for the selected one,
// and a second page with the three games' props, each explained by a bubble
// when tapped. It loads from the server when it starts and whenever the hall
// asks; opening it shows what was loaded last.

#include "foundation/Get_Bag_Data.h"
#include "hall/HallMenu.h"

#include <map>
#include <string>
#include <vector>

class hallMgr;

class hall_bagMenu : public HallMenu {
public:
    static inline const std::string kEmptyText = "一个道具都没有，快去通关游戏获得道具吧";
    static constexpr const char* kCouponKey = "tiaozhanquan";

    engine::Ref<::hallMgr> hallMgr;
    engine::Ref<engine::Node> hallPropInfo;
    engine::Ref<engine::Node> hallPropMenu;
    engine::Ref<engine::Node> usePropBtn;
    engine::Ref<engine::Node> gamePropMenu;
    engine::Ref<engine::Node> gamePropToast;
    std::vector<engine::Ref<engine::Node>> hallIconList;
    std::vector<Hall_Net::Bag_System_Item> hallPropData;
    std::map<int, engine::Ref<engine::Node>> btnIconDic;
    bool isRunToast = false;

    void getAllProp();
    void openBagMenu();
    void setHallBagList(const std::vector<Hall_Net::Bag_System_Item>& list);
    void setHallBag(engine::Node& icon, const std::string& key);
    void setGameBagList(const std::vector<Hall_Net::Bag_Game_Item>& list);
    void openGamePropToast(int id);

    void Awake() override;

private:
    std::vector<std::string> CloseButtons() const override { return {"BG/closeBtn"}; }
    void RegisterPropButtons(engine::Node& group, int firstId);
    void OnBagReply(const std::string& reply);
    engine::Node& IconAt(size_t index);
    void ShowEmpty();
};
