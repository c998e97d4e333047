#pragma once
// Framework helpers: lenient number reading and the current Unix time.
// (Click binding and canvas fitting join these once the UI toolkit is in.)

#include <chrono>
#include <cstdint>
#include <string_view>

namespace Quon::Kesh {

class Common {
public:
    // Surrounding white space and a sign allowed. Raises std::invalid_argument
    // (after an error line through Debug) on anything else, 1.5 included.
    static int StringToInt(std::string_view numString);
    // Decimal text with optional sign, fraction and exponent. Raises
    // std::invalid_argument on anything else.
    static float StringToFloat(std::string_view numString);

    // Whole seconds since 1970-01-01 00:00:00 UTC, rounded toward zero.
    static int64_t UniversalTimeSecond();
    static int64_t UniversalTimeSecond(std::chrono::system_clock::time_point now);
};

}  // namespace Quon::Kesh
