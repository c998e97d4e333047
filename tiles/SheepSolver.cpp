/*
 * Finds which cards lie under others, deals a deck in triples and looks for a tap order that
 * empties the board. Solve builds a Search, whose constructor turns the cards into cover lists.
 * Step then goes depth first: it takes a free card, recurses, and undoes the card if that fails.
 * Take and Undo are exact opposites, so the taken flags, the bar and the order describe the same
 * position at each step.
 */
#include "tiles/SheepSolver.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace Sheep {

// Both distances must be strictly smaller than the box: cards 80 apart in x do not overlap, cards
// 44 apart in x and level in y do.
bool Overlaps(const CardRow& a, const CardRow& b) {
    return std::fabs(a.px - b.px) < kColliderWidth && std::fabs(a.py - b.py) < kColliderHeight;
}

std::vector<std::vector<int>> Coverers(const std::vector<CardRow>& cards) {
    std::vector<std::vector<int>> out(cards.size());
    for (size_t i = 0; i < cards.size(); ++i) {
        for (size_t j = 0; j < cards.size(); ++j) {
            if (cards[j].layer > cards[i].layer && Overlaps(cards[i], cards[j])) out[i].push_back(static_cast<int>(j));
        }
    }
    return out;
}

std::vector<int> DealDeck(int count, const std::vector<int>& kinds, const Draw& draw) {
    std::vector<int> deck(static_cast<size_t>(std::max(count, 0)), kinds.empty() ? 0 : kinds.front());
    if (kinds.empty()) return deck;
    // Adding 2 on the left avoids the unsigned wrap that size() - 2 would give for an empty deck.
    for (size_t t = 0; t + 2 < deck.size(); t += 3) {
        const int kind = kinds[static_cast<size_t>(draw(0, static_cast<int>(kinds.size())))];
        deck[t] = deck[t + 1] = deck[t + 2] = kind;
    }
    for (int i = count - 1; i >= 1; --i) std::swap(deck[static_cast<size_t>(i)], deck[static_cast<size_t>(draw(0, i + 1))]);
    return deck;
}

namespace {

class Search {
public:
    Search(const std::vector<CardRow>& cards, const std::vector<int>& deck, int budget)
        : deck_(deck), cover_(Coverers(cards)), taken_(cards.size(), false), budget_(budget) {}

    std::optional<std::vector<int>> Run() {
        if (Step()) return order_;
        return std::nullopt;
    }

private:
    // A card without coverers is free from the start, because all_of holds for an empty list.
    bool Free(size_t i) const {
        if (taken_[i]) return false;
        return std::all_of(cover_[i].begin(), cover_[i].end(), [&](int c) { return taken_[static_cast<size_t>(c)]; });
    }

    // Free cards, those that finish a triple first, then those that pair,
    // then the ones that uncover the most.
    std::vector<int> Candidates() const {
        std::vector<std::pair<int, int>> ranked;
        for (size_t i = 0; i < taken_.size(); ++i) {
            if (!Free(i)) continue;
            const auto it = bar_.find(deck_[i]);
            const int held = it == bar_.end() ? 0 : it->second;
            // Negated so that the ascending sort puts the best first: two held and 5 cards covered
            // gives -2005, ahead of one held and 9 covered at -1009. Ties go to the lower index.
            ranked.push_back({-held * 1000 - Uncovers(i), static_cast<int>(i)});
        }
        std::sort(ranked.begin(), ranked.end());
        std::vector<int> out;
        for (const auto& r : ranked) out.push_back(r.second);
        return out;
    }

    int Uncovers(size_t i) const {
        int n = 0;
        for (const auto& c : cover_) n += std::find(c.begin(), c.end(), static_cast<int>(i)) != c.end();
        return n;
    }

    bool Step() {
        if (order_.size() == taken_.size()) return true;
        // The taken flags also fix the bar, since each kind holds its taken count modulo 3, so a
        // set met before needs no second search.
        if (--budget_ < 0 || !seen_.insert(taken_).second) return false;
        for (int i : Candidates()) {
            const int kind = deck_[static_cast<size_t>(i)];
            const int held = bar_[kind];
            if (held < 2 && barCount_ + 1 >= kBarSlots) continue;  // the seventh card without a triple
            Take(i, kind, held);
            if (Step()) return true;
            Undo(i, kind, held);
            // Tells a spent budget from a dead end, so the whole recursion unwinds without trying
            // the remaining candidates.
            if (budget_ < 0) return false;
        }
        return false;
    }

    void Take(int i, int kind, int held) {
        taken_[static_cast<size_t>(i)] = true;
        order_.push_back(i);
        bar_[kind] = (held + 1) % 3;
        // The third card of a kind removes the two already held, so a bar of 6 drops to 4.
        barCount_ += held == 2 ? -2 : 1;
    }

    void Undo(int i, int kind, int held) {
        taken_[static_cast<size_t>(i)] = false;
        order_.pop_back();
        bar_[kind] = held;
        barCount_ -= held == 2 ? -2 : 1;
    }

    const std::vector<int>& deck_;
    std::vector<std::vector<int>> cover_;
    std::vector<bool> taken_;
    std::map<int, int> bar_;
    int barCount_ = 0;
    std::vector<int> order_;
    std::set<std::vector<bool>> seen_;
    int budget_;
};

}  // namespace

std::optional<std::vector<int>> Solve(const std::vector<CardRow>& cards, const std::vector<int>& deck, int budget) {
    // The search reads one deck entry per card index, so the lengths must match. An empty board
    // gives an empty order, not nullopt.
    if (cards.size() != deck.size()) return std::nullopt;
    return Search(cards, deck, budget).Run();
}

}  // namespace Sheep
