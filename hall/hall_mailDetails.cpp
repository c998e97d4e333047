/*
 * Fills and drives the panel that shows one opened mail. initMailDetails has to run first, because
 * openMailDetails uses the widget refs and gift rows it collects without checking them. Opening a
 * mail copies its data, splits its text into head, body and tail, lays out gift rows and starts
 * the picture download. A claim posts the id from that copy, and a good reply refreshes the hall's
 * totals and flips the button and list icon. Callbacks that may run later hold a Ref to the panel
 * and do nothing once it is gone.
 */
#include "hall/hall_mailDetails.h"

#include "foundation/AnimationMgr.h"
#include "foundation/Hall_DataMgr.h"
#include "foundation/Net.h"
#include "foundation/NetMgr.h"
#include "foundation/NumberMgr.h"
#include "foundation/TextHyperlink.h"
#include "hall/HallUi.h"
#include "hall/MailPicture.h"
#include "hall/hallMgr.h"
#include "platform/anim/Tween.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TemplateWiring.h"
#include "platform/ui/Text.h"

namespace {

constexpr const char* kText = "Scroll View/Viewport/text/";

// Cuts the text at each '+' and keeps empty pieces, so "a++b" gives "a", "" and "b". The result
// has at least one part: empty content gives a single empty string.
std::vector<std::string> SplitParts(const std::string& content) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t plus = content.find('+', start);
        parts.push_back(content.substr(start, plus == std::string::npos ? std::string::npos : plus - start));
        if (plus == std::string::npos) return parts;
        start = plus + 1;
    }
}

// A missing part reads as empty, so a mail with fewer than three parts just leaves the later texts
// blank.
std::string Part(const std::vector<std::string>& parts, size_t index) {
    return index < parts.size() ? parts[index] : std::string();
}

std::string Trimmed(const std::string& text) { return std::string(NumberMgr::Trim(text)); }

}  // namespace

// Works in one pass from left to right, so a character produced by one escape is never read as the
// start of another. Two backslashes followed by n give one backslash and a plain n, not a line
// break.
std::string hall_mailDetails::Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t k = 0; k < text.size(); ++k) {
        // The second test copies a lone backslash at the very end as it is, and also keeps text[k
        // + 1] in range below.
        if (text[k] != '\\' || k + 1 == text.size()) {
            out += text[k];
            continue;
        }
        const char next = text[k + 1];
        switch (next) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'f': out += '\f'; break;
            case 'v': out += '\v'; break;
            case 'a': out += '\a'; break;
            case 'e': out += '\x1b'; break;
            case '\\':
            case '"':
            case '\'':
            case '+':
            case '.':
            case '*':
            case '?':
            case '(':
            case ')':
            case '[':
            case ']':
            case '{':
            case '}':
            case '|':
            case '^':
            case '$':
            case '#':
            case ' ': out += next; break;
            default:
                // Not an escape a reader of patterns knows: keep it as written.
                out += '\\';
                out += next;
        }
        // Steps over the second character of the pair; the loop's own increment only passes the
        // backslash.
        ++k;
    }
    return out;
}

// Being inactive is what marks a row as free, so callers hide the rows before a fresh fill;
// otherwise new gifts land behind the old ones. The list must not be empty, since its front row
// serves as the model for copies and supplies their parent.
void hall_mailDetails::setGift(std::vector<engine::Ref<engine::Node>>& list, int type, int num) {
    engine::Node* row = nullptr;
    for (const auto& r : list) {
        if (r.Alive() && !r->ActiveSelf()) {
            row = r.TryGet();
            break;
        }
    }
    if (!row) {
        engine::Node& first = *list.front();
        row = &first.GetWorld().Clone(first, first.Parent());
        // The copy joins the list, so later fills can reuse it instead of cloning again.
        list.push_back(row);
    }
    // Activating the row also marks it as taken for the next setGift call.
    row->SetActive(true);
    engine::ui::NeedComponent<engine::ui::Image>(*row, "itemIcon").SetSprite(Hall_DataMgr::GetPropSprite(type));
    HallUi::SetText(engine::ui::NeedChild(*row, "itemNum"), "x" + std::to_string(num));
}

// Currencies come first and need an amount above zero; listed items get a row whatever their
// number. With 50 coins, 2 tiaozhanquan, no health or diamonds and one item, three rows appear:
// types 1 and 3, then the item.
void hall_mailDetails::setGifts(std::vector<engine::Ref<engine::Node>>& list,
                                const Hall_Net::Mail_Reward_Contents& gifts) {
    const std::pair<int, int> currencies[] = {
        {0, gifts.health}, {1, gifts.coin}, {2, gifts.diamond}, {3, gifts.tiaozhanquan}};
    for (const auto& [type, num] : currencies) {
        if (num > 0) setGift(list, type, num);
    }
    for (const Hall_Net::Mail_Reward_Item& item : gifts.item) setGift(list, item.id, item.number);
}

void hall_mailDetails::initMailDetails() {
    hallMgr = HallUi::HallCanvas().GetComponent<::hallMgr>();
    engine::Node& bg = engine::ui::NeedChild(GetNode(), "messageTextBG");
    menuBG = &bg;
    for (engine::Node* row : engine::ui::NeedChild(bg, "reward/Scroll View/Viewport/itemlistcontent").Children()) {
        giftList.push_back(row);
    }
    // setGift copies the front row when it runs out, so an empty list is refused here rather than
    // failing when a mail is opened.
    if (giftList.empty()) throw std::runtime_error("hall: the mail's gift list has no row to copy");
    receiveBtn = &engine::ui::OnClick(engine::ui::NeedChild(bg, "reward/getBtn"), *this, [this] { receiveMail(); });
    titleText = &engine::ui::NeedComponent<engine::ui::Text>(bg, "title");
    headText = &engine::ui::NeedComponent<engine::ui::Text>(bg, std::string(kText) + "head");
    detailsText = &engine::ui::NeedComponent<TextHyperlink>(bg, std::string(kText) + "body");
    tailText = &engine::ui::NeedComponent<engine::ui::Text>(bg, std::string(kText) + "tail");
    engine::Node& picture = engine::ui::NeedChild(bg, std::string(kText) + "picture");
    detailsImage = &engine::ui::NeedComponent<engine::ui::Image>(bg, std::string(kText) + "picture");
    engine::ui::OnClick(picture, *this, [this] { SavePicture(); });
    engine::ui::OnClick(engine::ui::NeedChild(bg, "Button"), *this, [this] { closeMailDetails(); });
    GetNode().SetActive(false);
}

// `mail` is the status image of the tapped list entry and may be null, in which case no list icon
// changes. It is stored before ShowClaimed runs, because that method updates the same icon.
void hall_mailDetails::openMailDetails(const Hall_Net::Mail_Details& data, engine::ui::Image* mail) {
    curSelectMail = mail;
    // Only the plain unread icon changes on opening. A gift icon stays as it is until the gift is
    // claimed, which ShowClaimed handles.
    if (mail && mail->GetSprite() && mail->GetSprite()->name == "mail_lock") {
        mail->SetSprite(Hall_DataMgr::GetItemSprite("mail_unlocked"));
    }
    curMailData = data;
    GetNode().SetActive(true);
    AnimationMgr::ShowMenu(*menuBG, nullptr);
    // Frees the rows left from the previous mail; setGifts below depends on this.
    for (const auto& row : giftList) row->SetActive(false);

    titleText->SetText(data.title);
    if (data.image_url.empty()) {
        detailsImage->GetNode().SetActive(false);
    } else {
        StartRoutine(DownloadPicture(data.image_url));
    }

    const std::vector<std::string> parts = SplitParts(data.content);
    headText->SetText(Part(parts, 0));
    // Trimming comes before unescaping, so a line break written as an escape at the edge is still
    // two ordinary characters then and survives. Content "Hi+ one\ntwo +Bye" gives the head "Hi",
    // a two-line body and the tail "Bye".
    detailsText->SetText(Unescape(Trimmed(Part(parts, 1))));
    tailText->SetText(Unescape(Trimmed(Part(parts, 2))));

    setGifts(giftList, data.reward_contents);
    ShowClaimed(data.receive_state == 1);
    bool anyGift = false;
    // The reward section, claim button included, shows only if setGifts left at least one row
    // active.
    for (const auto& row : giftList) anyGift = anyGift || row->ActiveSelf();
    engine::ui::NeedChild(*menuBG, "reward").SetActive(anyGift);
}

// The list icon moves one way only, from gift_lock to gift_unlocked. An unclaimed mail just gets
// its button enabled and labelled.
void hall_mailDetails::ShowClaimed(bool claimed) {
    engine::ui::Button& button = *receiveBtn;
    button.SetInteractable(!claimed);
    HallUi::SetText(engine::ui::NeedChild(button.GetNode(), "Text"), claimed ? "已领取" : "领取");
    engine::ui::Image* icon = curSelectMail.TryGet();
    if (claimed && icon && icon->GetSprite() && icon->GetSprite()->name == "gift_lock") {
        icon->SetSprite(Hall_DataMgr::GetItemSprite("gift_unlocked"));
    }
}

// The url is taken by value so that the routine owns it while suspended.
engine::Routine hall_mailDetails::DownloadPicture(std::string url) {
    auto op = MailPicture::Fetch(url);
    // Without an operation there is nothing to wait for, and the routine falls through to the
    // failure branch with a null sprite.
    if (op) {
        engine::Until done = MailPicture::Wait(op);
        co_await done;
    }
    std::shared_ptr<engine::Sprite> sprite;
    if (op && op->Succeeded() && op->Status() == 200) sprite = MailPicture::Decode(op->Body());
    // Looked up after the wait, since the image may have been destroyed in the meantime.
    engine::ui::Image* image = detailsImage.TryGet();
    if (!image) co_return;
    if (!sprite) {
        image->GetNode().SetActive(false);
        engine::Log::Info("图片下载失败");
        co_return;
    }
    image->SetSprite(sprite);
    image->GetNode().SetActive(true);
    engine::Log::Info("图片下载成功");
}

// After a save, further taps are ignored for kSaveGuard, one second. The flag is set after the
// image checks, so a tap with no picture to save does not start that pause.
void hall_mailDetails::SavePicture() {
    if (isSaveIamge) return;
    engine::ui::Image* image = detailsImage.TryGet();
    if (!image || !image->GetSprite()) return;
    isSaveIamge = true;
    Hall_DataMgr::SaveSprite(*image->GetSprite());
    engine::Ref<hall_mailDetails> self(this);
    engine::anim::Tween::DelayedCall(kSaveGuard, [self] {
        if (hall_mailDetails* details = self.TryGet()) details->isSaveIamge = false;
    });
}

// isReceive lets one claim run at a time; repeated taps before the reply send nothing.
void hall_mailDetails::receiveMail() {
    if (isReceive) return;
    isReceive = true;
    engine::HttpForm form;
    form.Add("id", std::to_string(curMailData.email_id));
    engine::Ref<hall_mailDetails> self(this);
    Quon::Kesh::Net::Post("/app/email/get_reward", form, [self](const std::string& reply) {
        if (hall_mailDetails* details = self.TryGet()) details->OnReceiveReply(reply);
    });
}

void hall_mailDetails::OnReceiveReply(const std::string& reply) {
    // Cleared before the reply is examined, so a refused or unreadable reply leaves the player
    // able to try again.
    isReceive = false;
    const auto done = NetMgr::CallBack::Read<Hall_Net::Fail_And_Success>(reply);
    if (!done || !NetMgr::CallBack::IsNoError(*done)) return;
    if (::hallMgr* hall = hallMgr.TryGet()) {
        hall->UpdateCoin();
        hall->UpdateHealth();
        hall->UpdateBag();
    }
    AnimationMgr::ToastTip(&HallUi::HallCanvas(), "领取成功");
    curMailData.receive_state = 1;
    ShowClaimed(true);
}

void hall_mailDetails::closeMailDetails() {
    // The callback given to HideMenu switches the node off, and the Ref makes it harmless if the
    // node has been destroyed by then.
    engine::Ref<engine::Node> node(&GetNode());
    AnimationMgr::HideMenu(*menuBG, [node] {
        if (engine::Node* n = node.TryGet()) n->SetActive(false);
    });
}
