/*
 * Binds each UI component type to a name string through ComponentRegistry::Register, with one type
 * entered under two names.
 */
#include "platform/ui/UiComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Overhang.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace engine::ui {

// A new component type needs its header included above and a line of its own here to be registered
// by this function.
void RegisterComponents() {
    using engine::ComponentRegistry::Register;
    // The registry is given the string literal, not the class name, so renaming a class is
    // harmless while the literal stays. Changing a literal breaks the match with templates that
    // still use the old name.
    Register<RectTransform>("RectTransform");
    Register<Canvas>("Canvas");
    Register<CanvasScaler>("CanvasScaler");
    Register<CanvasGroup>("CanvasGroup");
    Register<RectMask>("RectMask");
    Register<Graphic>("Graphic");
    Register<Image>("Image");
    Register<Text>("Text");
    Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    Register<GridLayoutGroup>("GridLayoutGroup");
    Register<ContentSizeFitter>("ContentSizeFitter");
    Register<Button>("Button");
    Register<Toggle>("Toggle");
    Register<ToggleGroup>("ToggleGroup");
    Register<InputField>("InputField");
    Register<Dropdown>("Dropdown");
    // "ScrollView" is accepted in templates; "ScrollRect" is the saved name.
    Register<ScrollRect>("ScrollView");
    Register<ScrollRect>("ScrollRect");
    Register<Slider>("Slider");
    Register<EventTrigger>("EventTrigger");
    Register<Overhang>("Overhang");
}

}  // namespace engine::ui
