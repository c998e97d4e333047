#pragma once
// A UI text with tappable links written as <a href=TARGET>text</a> (the
// link text may carry its own <color=...> markup). Each mesh build finds the
// links and one click box per line a link covers; a tap inside a box copies
// the target to the clipboard, shows a toast and opens the target in the
// system browser when it is an http or https address (anything else is only
// copied).
//
// Link indices count the characters the text draws (no spaces, line breaks
// or colour markup), so they always name the quads of the link's own text.

#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TextHyperlink : public engine::ui::Text, public engine::ui::IPointerClickHandler {
public:
    struct HyperlinkInfo {
        int StartIndex = 0;  // first drawn character of the link text
        int EndIndex = 0;    // one past its last
        std::string Name;    // the link target
        std::vector<engine::ui::Rect> BoxList;  // local space, one per line
    };

    // The markup, single-line (the text part may span line breaks).
    static constexpr std::string_view kHrefPattern = "<a href=([^>\\n\\s]+)>(.*?)(</a>)";
    static constexpr std::string_view kColorPattern = "<color=([^>\\n\\s]+)>(.*?)(</color>)";

    // One match of a pattern as byte ranges of the searched text.
    struct Span {
        size_t begin = 0;
        size_t end = 0;
        size_t size() const { return end - begin; }
    };
    struct MarkupMatch {
        Span whole;
        Span target;  // group 1
        Span inner;   // group 2
    };
    // Every match of the link markup, left to right, as the pattern above
    // matches in single-line mode. Scanned by hand: a backtracking matcher
    // can run out of stack on a long text without a closing tag.
    static std::vector<MarkupMatch> FindLinks(std::string_view text);
    // The first colour markup inside `text`.
    static std::optional<MarkupMatch> FindColor(std::string_view text);

    static inline const std::string kCopiedToast = "已复制到剪贴板";

    bool _showTestBound = true;

    const std::vector<HyperlinkInfo>& HyperlinkInfos() const { return _hyperlinkInfoList; }

    // Fills the link list from `outputText`; returns the text with link
    // markup taken out and the spaces and line breaks before each link removed.
    std::string GetOutputText(const std::string& outputText);
    void InitHyperlinkInfo();
    void InitHyperlinkBox(const engine::ui::Mesh& toFill);
    // Translucent boxes over the links known now, for inspection.
    void AddVisibleBound();

    // The first link whose box holds this point of the text's local space.
    const HyperlinkInfo* LinkAt(engine::Vec2 local);

    void Start() override;
    void OnPointerClick(engine::ui::PointerEventData& e) override;
    void Load(const nlohmann::json& fields) override;
    void Save(nlohmann::json& fields) const override;

protected:
    void BuildMesh(engine::ui::Mesh& mesh) override;

private:
    void OpenLink(const std::string& target);

    std::vector<HyperlinkInfo> _hyperlinkInfoList;
};
