/*
 * Keeps the row of taken cards, from a card's entry to the win, the loss or the revive.
 * addCellToBar places a card beside its kind or hands a third one to ClearTriple; updateCellOnBar
 * then moves the cards to their slots and tests for the win, and Lose follows if too many remain.
 * While a triple flies off, isCleaning blocks taps and puts off the slot moves and the win test
 * until the flight's callback. The order of cellsOnBar is the slot order.
 */
#include "tiles/sheep/JudgeCollection.h"

#include "platform/anim/Tween.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/TemplateWiring.h"
#include "tiles/sheep/Card.h"
#include "tiles/sheep/ScoreBarManager.h"
#include "tiles/sheep/SheepMapManager.h"
#include "tiles/shell/AudioManager.h"
#include "tiles/shell/GameManager.h"
#include "tiles/shell/UIManager.h"

#include <algorithm>

using engine::anim::Tween;
using Scripts::GameManager;

namespace {

engine::Ref<JudgeCollection> judgeManager;

void Play(const engine::World& world, AudioManager::AudioType type) {
    if (auto* audio = world.FindComponent<AudioManager>()) audio->playAudioClip(type);
}

// Slot 0 sits at -270 and each next one 90 further right, so slot 6 is at 270 and the seven slots
// centre on 0.
float SlotX(size_t i) { return SheepMapManager::XMove * static_cast<float>(i) + SheepMapManager::XMoveX; }

}  // namespace

JudgeCollection* JudgeCollection::Instance() { return judgeManager.TryGet(); }

void JudgeCollection::Awake() { judgeManager = this; }

engine::Node& JudgeCollection::Bar() const { return engine::ui::NeedChild(GetNode(), "Bar"); }

engine::Node& JudgeCollection::Board() const { return engine::ui::NeedChild(GetNode(), "Board"); }

bool JudgeCollection::AcceptsTaps() const {
    if (GameManager::IsPause || GameManager::IsOver || isGameOver || isCleaning) return false;
    return engine::Time::Now() >= busyUntil_;
}

// The latest call replaces the end time; holds do not add up.
void JudgeCollection::HoldTaps(float seconds) { busyUntil_ = engine::Time::Now() + seconds; }

void JudgeCollection::addCellToBar(Card& cell) {
    cell.GetNode().SetLocalPosition({kEntryX, 0, 0});
    // Dead references must go first, because the search below reads Value through each entry.
    std::erase_if(cellsOnBar, [](const engine::Ref<Card>& c) { return !c.TryGet(); });
    const auto first = std::find_if(cellsOnBar.begin(), cellsOnBar.end(),
                                    [&](const engine::Ref<Card>& c) { return c->Value == cell.Value; });
    // k is the first card of the same kind. With kinds 3 5 7 on the bar, a 5 gives k = 1 and goes
    // in at index 2, making 3 5 5 7; with 3 5 5, the card at k + 1 matches too, so the new 5
    // completes a triple and never enters the vector.
    const size_t k = static_cast<size_t>(first - cellsOnBar.begin());
    bool triple = false;
    if (first == cellsOnBar.end() || k + 1 == cellsOnBar.size()) {
        cellsOnBar.emplace_back(&cell);
    } else if (cellsOnBar[k + 1]->Value != cell.Value) {
        cellsOnBar.insert(cellsOnBar.begin() + static_cast<std::ptrdiff_t>(k + 1), engine::Ref<Card>(&cell));
    } else {
        triple = true;
    }
    cell.GetNode().SetParent(&Bar());
    if (triple) ClearTriple(cell, k);
    if (!isCleaning) updateCellOnBar();
    HoldTaps(kFlight);
    // Tested after a triple has left: a third match on a bar of six leaves four cards, while an
    // unmatched seventh card loses.
    if (cellsOnBar.size() > 6) Lose();
}

void JudgeCollection::ClearTriple(Card& cell, size_t k) {
    // Copied before the erase, since the callback still needs both cards once their entries are
    // gone.
    engine::Ref<Card> a = cellsOnBar[k], b = cellsOnBar[k + 1];
    cellsOnBar.erase(cellsOnBar.begin() + static_cast<std::ptrdiff_t>(k), cellsOnBar.begin() + static_cast<std::ptrdiff_t>(k + 2));
    Play(GetWorld(), AudioManager::AudioType::LinkupSuccess);
    if (auto* score = ScoreBarManager::Instance()) score->AddScore();
    isCleaning = true;
    engine::Ref<Card> c(&cell);
    engine::Ref<JudgeCollection> self(this);
    // The third card lands one slot to the right of b: with b at -180 it flies to -90.
    Tween::LocalMoveX(cell.GetNode(), b->GetNode().LocalPosition().x + SheepMapManager::XMove, kFlight)
        .SetTarget(cell.GetNode())
        .OnComplete([self, a, b, c] {
            for (const auto& card : {a, b, c}) {
                if (Card* gone = card.TryGet()) gone->GetWorld().Destroy(gone->GetNode());
            }
            if (auto* judge = self.TryGet()) {
                judge->isCleaning = false;
                judge->updateCellOnBar();
            }
        });
}

void JudgeCollection::updateCellOnBar() {
    for (size_t i = 0; i < cellsOnBar.size(); ++i) {
        if (Card* card = cellsOnBar[i].TryGet()) {
            Tween::LocalMoveX(card->GetNode(), SlotX(i), kFlight).SetTarget(card->GetNode());
        }
    }
    auto* map = SheepMapManager::Instance();
    if (!map || map->CardsOnBoard() > 0 || GameManager::IsOver || isGameOver) return;
    // The first outcome stands: a board emptied after a loss is no win.
    GameManager::IsOver = true;
    GameManager::IsSucccess = true;
    if (auto* ui = Scripts::UIManager::Instance()) {
        ui->GameOverPost();
        ui->ShowSettlementPanel();
    }
}

void JudgeCollection::Lose() {
    if (GameManager::IsOver || isGameOver) return;
    isGameOver = true;
    Play(GetWorld(), AudioManager::AudioType::GameOver);
    GameManager::IsOver = true;
    GameManager::IsSucccess = false;
    if (auto* ui = Scripts::UIManager::Instance()) {
        ui->GameOverPost();
        ui->GetGameItems();
    }
}

void JudgeCollection::CleanCellBar() {
    // Goes by the bar's child nodes rather than cellsOnBar, so a triple still in flight is removed
    // as well.
    for (engine::Node* child : Bar().Children()) {
        if (child->GetComponent<Card>()) GetWorld().Destroy(*child);
    }
    cellsOnBar.clear();
    isCleaning = false;
    isGameOver = false;
}

void JudgeCollection::Resurrection() {
    ++rebornNum;
    const float xs[2] = {-45.0f, 45.0f};
    for (float x : xs) {
        std::erase_if(cellsOnBar, [](const engine::Ref<Card>& c) { return !c.TryGet(); });
        if (cellsOnBar.empty()) break;
        Card& card = *cellsOnBar.front();
        // A slot move still running would otherwise go on changing x after the card is back on the
        // board.
        engine::anim::KillTweensOf(card.GetNode());
        card.GetNode().SetParent(&Board());
        card.GetNode().SetLocalPosition({x, -360.0f, 0});
        card.ReturnToBoard(rebornNum);
        cellsOnBar.erase(cellsOnBar.begin());
    }
    isGameOver = false;
    updateCellOnBar();
}
