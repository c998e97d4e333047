#pragma once
// The seven-slot bar: cards of one kind stay together, three of a kind
// leave and score, a seventh card without a triple loses, and the revive
// sends the two front cards back to the board.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

class Card;

class JudgeCollection : public engine::Component {
public:
    static constexpr float kFlight = 0.5f;   // a card's move to its slot, a triple's last flight
    static constexpr int kRebornStart = 100;
    static constexpr float kEntryX = 750.0f;  // where a taken card enters: one screen width to the right

    static JudgeCollection* Instance();

    std::vector<engine::Ref<Card>> cellsOnBar;
    bool isGameOver = false;
    bool isCleaning = false;
    int rebornNum = kRebornStart;

    void Awake() override;
    bool WantsUpdate() const override { return false; }

    void addCellToBar(Card& cell);
    void updateCellOnBar();
    void CleanCellBar();
    void Resurrection();

    // False while cards fly, while paused and once the level is decided.
    bool AcceptsTaps() const;
    // Taps wait until `seconds` from now (the board's slide-in).
    void HoldTaps(float seconds);

private:
    engine::Node& Bar() const;
    engine::Node& Board() const;
    void ClearTriple(Card& cell, size_t k);
    void Lose();

    double busyUntil_ = 0;
};
