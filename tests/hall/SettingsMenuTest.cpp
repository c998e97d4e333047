// The settings menu: the switches write what the audio manager reads, the
// logout and the account deletion forget the login and go to "Login".

#include "tests/hall/HallFixture.h"

#include "foundation/Hall_DataMgr.h"
#include "foundation/MusicMgr.h"
#include "foundation/Net.h"
#include "platform/core/World.h"
#include "platform/services/AudioSource.h"
#include "platform/services/Prefs.h"

#include <gmock/gmock.h>

using hall_test::HallFixture;
using ::testing::Contains;

namespace {

// Works the settings menu by tapping its nodes and then checks three places: what is visible, what
// is stored in the preferences, and what the audio and network classes report. Every test starts
// from OpenSettings, which sets a login first so that there is something to forget. Logout and
// account deletion end in the same state, so both share one set of final checks; they differ in
// whether the server is asked.
const std::string kMenu = "Canvas/homeoptionMenu/BG/";
const std::string kLogout = "Canvas/homeoptionMenu/exitloginMenu/BG/";
const std::string kDelete = "Canvas/homeoptionMenu/loginoffMenu/BG/";
const std::string kConfirm = "Canvas/homeoptionMenu/loginoffMenu/confirmLoginoffAlert/BG/";

}  // namespace

class SettingsMenuTest : public HallFixture {
protected:
    void OpenSettings() {
        // The login has to be in place before the lobby opens. The player id also matters later,
        // because the deletion test looks for preferences whose keys begin with 1000001.
        Quon::Kesh::Net::Public::SetAuth("token-1", "1000001");
        OpenLobby();
        ASSERT_TRUE(ui_.Tap("Canvas/sidebar/sidebarBtn"));
        hw_.Seconds(0.6f);
        ASSERT_TRUE(ui_.Tap("Canvas/sidebar/btnNode/setBtn"));
        hw_.Seconds(0.6f);
        ASSERT_TRUE(Shown(kMenu + "Button_Exit"));
    }
    // The pause after the tap lets a menu finish opening or closing before the next check. The
    // helper returns void because ASSERT_TRUE can only be used in such functions.
    void TapAndSettle(const std::string& path) {
        ASSERT_TRUE(ui_.Tap(path)) << path;
        hw_.Seconds(0.6f);
    }
    // The login lives both in the preferences and in memory, so both are checked: a token left in
    // either place would outlast the logout. The frames come first because the scene change is not
    // expected to be complete right after the tap or reply.
    void ExpectLoggedOutAtLogin() {
        hw_.Frames(3);
        EXPECT_EQ(hw_.World().ActiveScene(), "Login");
        EXPECT_FALSE(engine::Prefs::Has(Quon::Kesh::Net::AuthSaveKey));
        EXPECT_FALSE(engine::Prefs::Has(Quon::Kesh::Net::UserIDSaveKey));
        EXPECT_EQ(Quon::Kesh::Net::Public::GetAuth(), "");
        EXPECT_EQ(Hall_DataMgr::UserID, "");
    }
};

TEST_F(SettingsMenuTest, EachSwitchWritesThePreferenceTheAudioManagerReads) {
    struct Case {
        const char* pair;
        std::string key;  // the stored value that turns to 0 when switched off
        bool (*isOn)();
        // Selects the typed read below. The three volumes are stored as floats, the vibration
        // switch as an int.
        bool storedAsInt = false;
    };
    const Case cases[] = {
        {"Music_Switch_On", MusicMgr::SaveKeyBgmVolume, MusicMgr::GetMusicVolume},
        {"Sound_Switch_On", MusicMgr::SaveKeyEffectVolume, MusicMgr::GetSoundVolume},
        {"Human_Switch_On", MusicMgr::SaveKeyHumanVolume, MusicMgr::GetHumanVolume},
        {"Shock_Switch_On", MusicMgr::SaveKeyOpenVibrate, MusicMgr::GetPhoneShock, true},
    };
    OpenSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pair);
        const std::string pair = kMenu + c.pair + "/";
        ASSERT_TRUE(Shown(pair + "Switch_On"));
        EXPECT_FALSE(Shown(pair + "Switch_Off"));
        // Each pair has two nodes and shows the one for the current state, so tapping the visible
        // Switch_On turns the setting off and brings up Switch_Off.
        TapAndSettle(pair + "Switch_On");
        EXPECT_TRUE(Shown(pair + "Switch_Off"));
        EXPECT_FALSE(c.isOn());
        if (c.storedAsInt) {
            // The default of -1 makes a missing key fail the check; a default of 0 would look the
            // same as a setting stored as off.
            EXPECT_EQ(engine::Prefs::GetInt(c.key, -1), 0);
        } else {
            EXPECT_EQ(engine::Prefs::GetFloat(c.key, -1.0f), 0.0f);
        }
        TapAndSettle(pair + "Switch_Off");
        EXPECT_TRUE(Shown(pair + "Switch_On"));
        EXPECT_TRUE(c.isOn());
    }
}

TEST_F(SettingsMenuTest, MusicStopsAtOnceAndTheMenuStartsFromTheStoredState) {
    OpenSettings();
    engine::Node& music = hw_.Get("MusicSource");
    TapAndSettle(kMenu + "Music_Switch_On/Switch_On");
    EXPECT_EQ(music.GetComponent<engine::AudioSource>()->Volume(), 0.0f);

    // Loading the scene again makes the hall start over, so the silence and the switch position
    // afterwards must come from the stored value. The new hall sends its opening requests again,
    // which have to be answered, and the music node is looked up afresh instead of through the
    // earlier reference.
    hw_.World().LoadScene("Hall");
    hw_.Frames(3);
    Answer("/app/game/get_ranking_levels", R"({"code":1,"msg":"","data":[]})");
    Answer("/app/user/index", DefaultUser().ToJson());
    hw_.Seconds(2.2f);
    EXPECT_EQ(hw_.Get("MusicSource").GetComponent<engine::AudioSource>()->Volume(), 0.0f);
    TapAndSettle("Canvas/sidebar/sidebarBtn");
    TapAndSettle("Canvas/sidebar/btnNode/setBtn");
    EXPECT_TRUE(Shown(kMenu + "Music_Switch_On/Switch_Off"));
    EXPECT_FALSE(Shown(kMenu + "Music_Switch_On/Switch_On"));
}

TEST_F(SettingsMenuTest, LogoutForgetsTheLoginAndLoadsLoginOnce) {
    OpenSettings();
    TapAndSettle(kMenu + "Button_Exit");
    // Cancelling must close only the question, so that Button_Exit can be tapped again for the
    // real logout.
    TapAndSettle(kLogout + "cancelBtn");
    EXPECT_FALSE(Shown("Canvas/homeoptionMenu/exitloginMenu"));
    TapAndSettle(kMenu + "Button_Exit");
    ASSERT_TRUE(ui_.Tap(kLogout + "confirmBtn"));
    // The result of this second tap is deliberately unchecked, as the button may no longer accept
    // it; what counts is the state at the end.
    ui_.Tap(kLogout + "confirmBtn");
    // Despite its name, this address serves the account deletion, which the next test expects to
    // send exactly once. A plain logout is handled on the device.
    EXPECT_EQ(Sent("/app/user/logout"), 0) << "a logout sends nothing";
    ExpectLoggedOutAtLogin();
}

TEST_F(SettingsMenuTest, DeletionAsksTwiceSendsOnceAndForgetsThePlayer) {
    OpenSettings();
    // Stands for progress saved under this player's id, which has to disappear together with the
    // account.
    engine::Prefs::SetInt("1000001Game_IsLoad", 1);
    TapAndSettle(kMenu + "Button_loginoff");
    TapAndSettle(kDelete + "agreeBtn");
    ASSERT_TRUE(ui_.Tap(kConfirm + "Button_oneButton"));
    ui_.Tap(kConfirm + "Button_oneButton");
    hw_.Frames(2);
    EXPECT_EQ(Sent("/app/user/logout"), 1);
    AnswerCode("/app/user/logout", 1);
    ExpectLoggedOutAtLogin();
    EXPECT_FALSE(engine::Prefs::Has("1000001Game_IsLoad"));
    EXPECT_FALSE(engine::Prefs::Has("1000001Hall_Novice"));
}

TEST_F(SettingsMenuTest, ARefusedDeletionLocksTheDialogButItStillCloses) {
    OpenSettings();
    TapAndSettle(kMenu + "Button_loginoff");
    TapAndSettle(kDelete + "agreeBtn");
    TapAndSettle(kConfirm + "Button_oneButton");
    // Code 0 is a refusal: the message is shown as a toast, the scene stays in the hall and the
    // token is kept, so the player remains logged in.
    AnswerCode("/app/user/logout", 0, "注销失败");
    hw_.Seconds(1.0f);
    EXPECT_THAT(Toasts(), Contains("注销失败"));
    EXPECT_EQ(hw_.World().ActiveScene(), "Hall");
    EXPECT_EQ(Quon::Kesh::Net::Public::GetAuth(), "token-1");
    TapAndSettle(kConfirm + "closeBtn");
    EXPECT_FALSE(Shown("Canvas/homeoptionMenu/loginoffMenu/confirmLoginoffAlert"));
    // The button still takes the tap, as the helper asserts, but the second question no longer
    // opens. The final count of one request confirms that nothing more was sent.
    TapAndSettle(kDelete + "agreeBtn");
    EXPECT_FALSE(Shown("Canvas/homeoptionMenu/loginoffMenu/confirmLoginoffAlert")) << "locked for this visit";
    TapAndSettle(kDelete + "cancelBtn");
    EXPECT_FALSE(Shown("Canvas/homeoptionMenu/loginoffMenu"));
    EXPECT_EQ(Sent("/app/user/logout"), 1);
}
