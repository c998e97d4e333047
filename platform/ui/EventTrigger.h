#pragma once
// Pointer callbacks by event type on any node, for code that wants a press,
// click or end of drag without writing a component. A trigger with drag
// listeners takes drags from handlers further up, as any drag handler does.

#include "platform/core/Component.h"
#include "platform/ui/Listeners.h"
#include "platform/ui/PointerEvents.h"

#include <array>

namespace engine::ui {

enum class EventTriggerType {
    PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick,
    InitializePotentialDrag, BeginDrag, Drag, EndDrag, Count
};

class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    using Callback = std::function<void(PointerEventData&)>;

    int AddListener(EventTriggerType type, Callback fn);
    bool RemoveListener(EventTriggerType type, int id);
    void Clear();
    size_t ListenerCount(EventTriggerType type) const;

    // The trigger on `node`, added when missing.
    static EventTrigger& Ensure(Node& node);

    void OnPointerEnter(PointerEventData& e) override { Fire(EventTriggerType::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Fire(EventTriggerType::PointerExit, e); }
    void OnPointerDown(PointerEventData& e) override { Fire(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Fire(EventTriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Fire(EventTriggerType::PointerClick, e); }
    void OnInitializePotentialDrag(PointerEventData& e) override {
        Fire(EventTriggerType::InitializePotentialDrag, e);
    }
    void OnBeginDrag(PointerEventData& e) override { Fire(EventTriggerType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Fire(EventTriggerType::Drag, e); }
    // Only a trigger that listens to drags takes them.
    bool AcceptsDrag() const override;
    void OnEndDrag(PointerEventData& e) override { Fire(EventTriggerType::EndDrag, e); }


private:
    void Fire(EventTriggerType type, PointerEventData& e);

    std::array<Listeners<PointerEventData&>, static_cast<size_t>(EventTriggerType::Count)> entries_;
};

}  // namespace engine::ui
