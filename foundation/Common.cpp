/*
 * Turns table and reply text into numbers, wires clicks to nodes, picks the canvas fit from the
 * screen's shape and reads the clock. The two parsers throw on bad text, while the node helpers
 * return quietly when the node is null. The renaming BindTouch ends in the plain one, and
 * UniversalTimeSecond without an argument passes the current time to the other.
 */
#include "foundation/Common.h"

#include "foundation/Debug.h"
#include "foundation/NumberMgr.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TemplateWiring.h"

#include <charconv>
#include <stdexcept>
#include <string>

namespace Quon::Kesh {

int Common::StringToInt(std::string_view numString) {
    int value = 0;
    // The log line depends on Debug's switch, the exception does not, so a caller never goes on
    // with a 0 read from bad text.
    if (!NumberMgr::TryParseInt(numString, value)) {
        Debug::LogError("StringToInt err string =" + std::string(numString));
        throw std::invalid_argument("StringToInt: not an integer: " + std::string(numString));
    }
    return value;
}

float Common::StringToFloat(std::string_view numString) {
    std::string_view text = NumberMgr::Trim(numString);
    bool negative = false;
    // from_chars takes no leading plus, so the sign is cut off here and put back at the return:
    // "-1.5" is read as 1.5 and negated.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars would also take "inf", "nan" and a second sign; a table or
    // reply cell never means those.
    const bool startsLikeNumber = !text.empty() && (text.front() == '.' || (text.front() >= '0' && text.front() <= '9'));
    float value = 0.0f;
    const auto [end, error] = startsLikeNumber ? std::from_chars(text.data(), text.data() + text.size(), value)
                                               : std::from_chars_result{text.data(), std::errc::invalid_argument};
    // "1.5x" gives no error code but stops at the x, so the end is checked too. A value beyond
    // float's range, such as 1e99, fails by its code.
    if (error != std::errc() || end != text.data() + text.size()) {
        throw std::invalid_argument("StringToFloat 转换数据异常!~ numString=" + std::string(numString));
    }
    return negative ? -value : value;
}

void Common::BindTouch(engine::Node* node, TouchCallback callback) {
    if (!node) return;
    // The handler outlives this call: it holds the node weakly.
    engine::ui::OnClick(*node, *node, [target = engine::Ref<engine::Node>(node), callback = std::move(callback)] {
        if (callback) callback(*target);
    });
}

void Common::BindTouch(engine::Node* node, const std::string& NewName, TouchCallback callback) {
    if (node) node->SetName(NewName);
    BindTouch(node, std::move(callback));
}

void Common::AdaptationScreenCanvas(engine::Node* canvas) {
    if (!canvas) return;
    auto* scaler = canvas->GetComponent<engine::ui::CanvasScaler>();
    if (!scaler) return;
    const engine::Screen& screen = canvas->GetWorld().GetScreen();
    const float aspect = static_cast<float>(screen.height) / static_cast<float>(screen.width);
    // 1.7777778 is 16:9. A 1080 by 2340 screen gives about 2.17 and match 0; 1536 by 2048 gives
    // about 1.33 and match 1, as does exactly 16:9.
    scaler->SetMatchWidthOrHeight(aspect > 1.7777778f ? 0.0f : 1.0f);
}

int64_t Common::UniversalTimeSecond(std::chrono::system_clock::time_point now) {
    // duration_cast truncates toward zero, as the tick arithmetic did.
    return std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
}

int64_t Common::UniversalTimeSecond() { return UniversalTimeSecond(std::chrono::system_clock::now()); }

}  // namespace Quon::Kesh
