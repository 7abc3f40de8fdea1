/*
 * Sums up a component's interface types as a bit mask, so that tree walks can test bits and use
 * static casts. Classify works the mask out, Remember stores it on the component, and ReadElement
 * uses it to gather an object's rectangle and group alpha in one pass.
 */
#include "engine/ui/UiKinds.h"

#include "engine/scene/ComponentRoles.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cstdint>

namespace Engine
{
namespace
{
std::uint32_t Classify(const Component& c)
{
    std::uint32_t bits = 0;
    // The pointer argument is always null and only carries the type to test for.
    auto add = [&bits, &c]<class T>(std::uint32_t bit, const T*)
    {
        // Base classes and interfaces match too, so bits combine: a Text gets both GraphicBit and
        // TextBit, a Slider both DownBit and DragBit.
        if (dynamic_cast<const T*>(&c)) bits |= bit;
    };
    add(UiKinds::RectBit, static_cast<const RectTransform*>(nullptr));
    add(UiKinds::GroupBit, static_cast<const CanvasGroup*>(nullptr));
    add(UiKinds::GraphicBit, static_cast<const Graphic*>(nullptr));
    add(UiKinds::ImageBit, static_cast<const Image*>(nullptr));
    add(UiKinds::TextBit, static_cast<const Text*>(nullptr));
    add(UiKinds::ButtonBit, static_cast<const Button*>(nullptr));
    add(UiKinds::CanvasBit, static_cast<const Canvas*>(nullptr));
    add(UiKinds::LayoutGroupBit, static_cast<const LayoutGroup*>(nullptr));
    add(UiKinds::EnterBit, static_cast<const IPointerEnterHandler*>(nullptr));
    add(UiKinds::ExitBit, static_cast<const IPointerExitHandler*>(nullptr));
    add(UiKinds::DownBit, static_cast<const IPointerDownHandler*>(nullptr));
    add(UiKinds::UpBit, static_cast<const IPointerUpHandler*>(nullptr));
    add(UiKinds::ClickBit, static_cast<const IPointerClickHandler*>(nullptr));
    add(UiKinds::BeginDragBit, static_cast<const IBeginDragHandler*>(nullptr));
    add(UiKinds::DragBit, static_cast<const IDragHandler*>(nullptr));
    add(UiKinds::EndDragBit, static_cast<const IEndDragHandler*>(nullptr));
    add(UiKinds::MaskBit, static_cast<const RectMask*>(nullptr));
    return bits;
}

ComponentRoles<> table(Classify);
} // namespace

std::uint32_t UiKinds::Remember(const Component& component)
{
    component._uiRoles = table.Of(component);
    return component._uiRoles;
}

// `alpha` comes in as the inherited value and leaves multiplied by this object's groups. The
// result is null when the object has no RectTransform.
const RectTransform* UiKinds::ReadElement(const SceneObject& object, float& alpha)
{
    const RectTransform* rect = nullptr;
    for (const auto& c : object.Components())
    {
        const std::uint32_t roles = Of(*c);
        if (!roles || c->IsDestroyRequested()) continue;
        // A disabled group leaves alpha alone, whereas the RectTransform below counts whether
        // enabled or not.
        if ((roles & GroupBit) && c->Enabled())
        {
            const float a = static_cast<const CanvasGroup&>(*c).alpha;
            // Limits the factor to 0 to 1, with NaN read as 0: an inherited 0.5 becomes 0.25 under
            // a group at 0.5 and stays 0.5 under one at 2.
            alpha *= a > 0.0f ? std::min(a, 1.0f) : 0.0f;
        }
        else if ((roles & RectBit) && !rect)
        {
            // The first RectTransform wins; the loop continues because groups may still follow it.
            rect = static_cast<const RectTransform*>(c.get());
        }
    }
    return rect;
}
} // namespace Engine
