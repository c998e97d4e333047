/*
 * Works out which cards of the stack are covered and passes a tapped free card to the bar. Trigger
 * contacts feed Overlap, which links a pair both ways: the lower card lists the higher one in
 * over_, and the higher lists the lower in under_. Refresh derives the state from over_, and Take
 * walks under_ to update the cards beneath.
 */
#include "tiles/sheep/Card.h"

#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Image.h"
#include "tiles/sheep/JudgeCollection.h"
#include "tiles/shell/AudioManager.h"

#include <algorithm>

namespace {

constexpr engine::Color kCoveredTint{0.65f, 0.65f, 0.65f, 1.0f};
constexpr engine::Color kFreeTint{1.0f, 1.0f, 1.0f, 1.0f};

Card* CardOf(const engine::physics::Contact2D& contact) {
    engine::Node* other = contact.node.TryGet();
    if (!other || !other->CompareTag(Card::kTag)) return nullptr;
    return other->GetComponent<Card>();
}

}  // namespace

void Card::Start() { rb = GetNode().GetComponent<engine::physics::Rigidbody2D>(); }

void Card::Overlap(const engine::physics::Contact2D& contact) {
    Card* other = CardOf(contact);
    // Only the lower card of a pair goes on: of layers 1 and 3, the card on 1 records the link.
    // Equal layers do not cover each other.
    if (!other || other->H <= H) return;
    // Stay contacts report the same pair repeatedly, so a known card is not added twice.
    const bool known = std::any_of(over_.begin(), over_.end(), [&](const engine::Ref<Card>& c) { return c.TryGet() == other; });
    if (!known) over_.emplace_back(other);
    other->AddUnder(*this);
    Refresh();
}

void Card::AddUnder(Card& lower) {
    const bool known = std::any_of(under_.begin(), under_.end(), [&](const engine::Ref<Card>& c) { return c.TryGet() == &lower; });
    if (!known) under_.emplace_back(&lower);
}

void Card::Take() {
    state = kTaken;
    for (const engine::Ref<Card>& lower : under_) {
        if (Card* card = lower.TryGet()) card->Refresh();
    }
    under_.clear();
}

void Card::OnTriggerExit2D(const engine::physics::Contact2D& contact) {
    engine::Node* node = contact.node.TryGet();
    // Entries whose card is gone are dropped as well, even when the contact's own node no longer
    // exists.
    std::erase_if(over_, [&](const engine::Ref<Card>& c) {
        const Card* card = c.TryGet();
        return !card || (node && &card->GetNode() == node);
    });
    Refresh();
    // Overlaps that remain are reported again at the next step.
    if (auto* body = rb.TryGet()) body->WakeUp();
}

void Card::Refresh() {
    // A card in the bar or on its way there is no longer on the board.
    if (state == kTaken) return;
    // Must come first, because the test below dereferences each Ref unchecked.
    std::erase_if(over_, [](const engine::Ref<Card>& c) { return !c.TryGet(); });
    const bool covered = std::any_of(over_.begin(), over_.end(), [this](const engine::Ref<Card>& c) {
        return c->state != kTaken && c->H > H;
    });
    Show(covered ? kCovered : kFree);
}

void Card::Show(int newState) {
    state = newState;
    if (auto* image = GetNode().GetComponent<engine::ui::Image>()) image->SetColor(state == kCovered ? kCoveredTint : kFreeTint);
}

void Card::ReturnToBoard(int layer) {
    H = layer;
    over_.clear();
    under_.clear();
    // Sets the state directly, since Refresh would return early while the card is still kTaken.
    // Contacts reported later may cover it again.
    Show(kFree);
    if (auto* body = rb.TryGet()) body->WakeUp();
}

void Card::OnPointerDown(engine::ui::PointerEventData&) {
    if (state > kFree) return;
    JudgeCollection* bar = JudgeCollection::Instance();
    if (!bar || !bar->AcceptsTaps()) return;
    if (auto* audio = GetWorld().FindComponent<AudioManager>()) audio->playAudioClip(AudioManager::AudioType::AudioSelect);
    // Marks the card taken before the bar receives it, so another tap fails the state test above.
    Take();
    bar->addCellToBar(*this);
}
