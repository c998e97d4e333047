#pragma once
// A tutorial page over the play screen, named after its template. Tapping
// the page starts play; "Guide6" has a first page above it that a tap hides.

#include "platform/core/Component.h"

namespace Quon::DZK {

enum class GuideEnum { Guide1 = 0, Guide2 = 1, Guide3 = 2, Guide4 = 3, Guide5 = 4, Guide6 = 5 };

class Guide : public engine::Component {
public:
    void Start() override;
    bool WantsUpdate() const override { return false; }

private:
    void OnButton(engine::Node& node);
};

}  // namespace Quon::DZK
