#pragma once
// The tile-stack board: reads the level file, deals the kinds in triples,
// lays the cards out on their layers and slides the board in.

#include "platform/core/Component.h"
#include "platform/core/ProcessState.h"
#include "tiles/SheepLevelFile.h"

#include <optional>
#include <string>
#include <vector>

class Card;

class SheepMapManager : public engine::Component {
public:
    // The scene's board, set when it is created.
    static SheepMapManager* Instance();
    static constexpr float XMove = 90.0f;    // between bar slots
    static constexpr float XMoveX = -270.0f;  // the first bar slot
    static constexpr float kBoardY = 60.0f;    // where the board slides to
    static constexpr float kSlide = 1.5f;
    static constexpr float kStartY = -1400.0f;  // below the screen, before the slide
    static inline std::vector<int> typeArr;
    static inline int levelNum = 0;

    // The card templates; the index is the kind, 0 never dealt.
    std::vector<std::string> cardTemplates;

    static std::string CardName(size_t row) { return "card_" + std::to_string(row); }
    static std::vector<std::string> DefaultTemplates();

    void Awake() override;
    void Start() override;
    bool WantsUpdate() const override { return false; }

    void BuildMap();
    // n distinct kinds from 1..maxValue, drawn with a clock-seeded generator.
    static std::vector<int> GenerateUniqueRandom(int minValue, int maxValue, int n);

    // Cards still on the board (not taken, not on their way out).
    int CardsOnBoard() const;
    std::vector<Card*> Cards() const;

    static void Reset();
    static inline const engine::ProcessState::Registration processState_{"SheepMapManager", &Reset};

private:
    engine::Node& Board() const;
    std::optional<Sheep::LevelFile> ReadLevel(int gameLevel);
    void FailLevel(const std::string& why);
    void CreateCard(const Sheep::CardRow& row, size_t index, int kind);
    std::vector<int> Deal(const Sheep::LevelFile& level) const;

    bool failed_ = false;
};
