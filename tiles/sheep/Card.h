#pragma once
// One tile-stack card: its place, kind, layer and state. Higher cards that
// overlap it (reported by its trigger collider) cover it; a tap on a free
// card sends it to the bar.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/Contact2D.h"
#include "platform/ui/PointerEvents.h"

#include <vector>

namespace engine::physics {
class Rigidbody2D;
}

class Card : public engine::Component, public engine::ui::IPointerDownHandler, public engine::physics::ContactReceiver2D {
public:
    static constexpr int kFree = 0;
    static constexpr int kCovered = 1;
    static constexpr int kTaken = 2;
    static inline const char* kTag = "EmptyBox";

    int X = 0;
    int Y = 0;
    int Value = 0;  // kind = index of its template
    int H = 0;      // layer; larger lies above
    int state = kFree;
    engine::Ref<engine::physics::Rigidbody2D> rb;

    void Start() override;
    bool WantsUpdate() const override { return false; }
    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnTriggerEnter2D(const engine::physics::Contact2D& contact) override { Overlap(contact); }
    void OnTriggerStay2D(const engine::physics::Contact2D& contact) override { Overlap(contact); }
    void OnTriggerExit2D(const engine::physics::Contact2D& contact) override;

    // Leaves the board for the bar: the cards it lay on are judged again at
    // once, without waiting for the next physics step to end the overlaps.
    void Take();
    // Back on the board (a revive): free, on `layer`, nothing over it yet.
    void ReturnToBoard(int layer);
    bool IsCovered() const { return state == kCovered; }

private:
    void Overlap(const engine::physics::Contact2D& contact);
    // Covered while any higher card still on the board overlaps it.
    void Refresh();
    void AddUnder(Card& lower);
    void Show(int newState);

    // The higher cards whose overlap is current; a card covered by two stays
    // covered when one of them goes.
    std::vector<engine::Ref<Card>> over_;
    // The lower cards this one has lain on.
    std::vector<engine::Ref<Card>> under_;
};
