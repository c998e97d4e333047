/*
 * Translates app and game states into readable names for the log.
 */
#include "brick/Events.h"

#include <array>

namespace Quon::DZK {

const char* Name(EnumAppState state) {
    // The position in the table is the enum's value, so Playing = 3 reads the fourth entry;
    // reordering the enum means reordering the names.
    static constexpr std::array<const char*, 4> names = {"Loading", "DZKHall", "Hall", "Playing"};
    const auto i = static_cast<size_t>(state);
    return i < names.size() ? names[i] : "?";
}

const char* Name(EnumGameState state) {
    static constexpr std::array<const char*, 11> names = {"Loading", "Prepare",     "BuyProp",  "Guide",
                                                          "Running", "Suspend",     "NotHaveBall", "StarShow",
                                                          "End",     "NextLeve",    "ReStart"};
    const auto i = static_cast<size_t>(state);
    // A negative value becomes a huge size_t and also ends as "?".
    return i < names.size() ? names[i] : "?";
}

}  // namespace Quon::DZK
