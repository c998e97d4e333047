#pragma once
// Plain rules of the tile-stack board that the scene's colliders carry out,
// for the level generator, the end-to-end script and the tests: which card
// covers which, the deal in triples, and a search for an order of taps that
// clears a dealt board.

#include "tiles/SheepLevelFile.h"

#include <functional>
#include <optional>
#include <vector>

namespace Sheep {

// Card picture 88 x 96; the trigger box sits just inside it, so cards a
// full card apart never touch and cards half a card apart overlap.
inline constexpr float kCardWidth = 88.0f;
inline constexpr float kCardHeight = 96.0f;
inline constexpr float kColliderWidth = 80.0f;
inline constexpr float kColliderHeight = 88.0f;
inline constexpr int kBarSlots = 7;

bool Overlaps(const CardRow& a, const CardRow& b);

// For each card, the cards of a higher layer that overlap it.
std::vector<std::vector<int>> Coverers(const std::vector<CardRow>& cards);

// Draws an int in [lo, hiExclusive).
using Draw = std::function<int(int lo, int hiExclusive)>;

// `count` entries (a multiple of 3): each triple of positions gets one kind
// drawn from `kinds`, then the deck is shuffled (i from the end down to 1,
// swapped with j in 0..i).
std::vector<int> DealDeck(int count, const std::vector<int>& kinds, const Draw& draw);

// An order of card indices that empties the board without ever holding
// seven cards in the bar; nothing when none is found within `budget` steps.
std::optional<std::vector<int>> Solve(const std::vector<CardRow>& cards, const std::vector<int>& deck,
                                      int budget = 200000);

}  // namespace Sheep
