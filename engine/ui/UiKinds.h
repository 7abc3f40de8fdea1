#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <cstdint>
#include <type_traits>

namespace Engine
{
class RectTransform;
class CanvasGroup;
class Graphic;
class Image;
class Text;
class Button;
class Canvas;
class LayoutGroup;
class RectMask;
class IPointerEnterHandler;
class IPointerExitHandler;
class IPointerDownHandler;
class IPointerUpHandler;
class IPointerClickHandler;
class IBeginDragHandler;
class IDragHandler;
class IEndDragHandler;

// Which interface roles a component plays, found once per component type and remembered, so the
// hit test, the draw list and the handler lookups ask a table instead of trying one dynamic_cast
// per role on every component of every element, every frame.
class UiKinds
{
public:
    enum Bit : std::uint32_t
    {
        RectBit = 1u << 0,
        GroupBit = 1u << 1,
        GraphicBit = 1u << 2,
        ImageBit = 1u << 3,
        TextBit = 1u << 4,
        ButtonBit = 1u << 5,
        CanvasBit = 1u << 6,
        LayoutGroupBit = 1u << 7,
        EnterBit = 1u << 8,
        ExitBit = 1u << 9,
        DownBit = 1u << 10,
        UpBit = 1u << 11,
        ClickBit = 1u << 12,
        BeginDragBit = 1u << 13,
        DragBit = 1u << 14,
        EndDragBit = 1u << 15,
        DragAnyBit = BeginDragBit | DragBit | EndDragBit,
        MaskBit = 1u << 16,
    };

    // The roles of `component`'s dynamic type.
    static std::uint32_t Of(const Component& component)
    {
        return component._uiRoles != ~0u ? component._uiRoles : Remember(component);
    }
    // What drawing an element needs of its object: its first RectTransform (null when none), with
    // `alpha` multiplied by the alpha of each enabled canvas group on it (clamped to 0..1).
    static const RectTransform* ReadElement(const SceneObject& object, float& alpha);

    template <class T> static constexpr std::uint32_t BitOf()
    {
        if constexpr (std::is_same_v<T, RectTransform>)
            return RectBit;
        else if constexpr (std::is_same_v<T, CanvasGroup>)
            return GroupBit;
        else if constexpr (std::is_same_v<T, Graphic>)
            return GraphicBit;
        else if constexpr (std::is_same_v<T, Image>)
            return ImageBit;
        else if constexpr (std::is_same_v<T, Text>)
            return TextBit;
        else if constexpr (std::is_same_v<T, Button>)
            return ButtonBit;
        else if constexpr (std::is_same_v<T, Canvas>)
            return CanvasBit;
        else if constexpr (std::is_same_v<T, LayoutGroup>)
            return LayoutGroupBit;
        else if constexpr (std::is_same_v<T, IPointerEnterHandler>)
            return EnterBit;
        else if constexpr (std::is_same_v<T, IPointerExitHandler>)
            return ExitBit;
        else if constexpr (std::is_same_v<T, IPointerDownHandler>)
            return DownBit;
        else if constexpr (std::is_same_v<T, IPointerUpHandler>)
            return UpBit;
        else if constexpr (std::is_same_v<T, IPointerClickHandler>)
            return ClickBit;
        else if constexpr (std::is_same_v<T, IBeginDragHandler>)
            return BeginDragBit;
        else if constexpr (std::is_same_v<T, IDragHandler>)
            return DragBit;
        else if constexpr (std::is_same_v<T, IEndDragHandler>)
            return EndDragBit;
        else if constexpr (std::is_same_v<T, RectMask>)
            return MaskBit;
        else
            static_assert(sizeof(T) == 0, "not an interface role");
    }

    // `component` as a T when it plays that role, else null. Component roles are reached with a
    // static downcast (the role proves the type); the pointer interfaces need a cross-cast.
    template <class T> static T* As(Component& component)
    {
        if (!(Of(component) & BitOf<T>())) return nullptr;
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(&component);
        else
            return dynamic_cast<T*>(&component);
    }
    template <class T> static const T* As(const Component& component)
    {
        return As<T>(const_cast<Component&>(component));
    }
    // The first component of `object` in that role that is not being destroyed; null when none.
    template <class T> static T* Find(const SceneObject& object)
    {
        for (const auto& c : object.Components())
            if (!c->IsDestroyRequested())
                if (T* t = As<T>(*c)) return t;
        return nullptr;
    }

private:
    // Stores the type's roles in the component, from the per-type table (classified at the type's first
    // sight).
    static std::uint32_t Remember(const Component& component);
};
} // namespace Engine
