#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <cstddef>

namespace Kestrune::Core
{
// A handle to a component known only through one of its interfaces (IPlaceable, IDraggable...): like
// Engine::Ref it reads null once the component is freed, so it may be kept from one frame to the next.
// An interface that is not implemented by a component is refused (the handle stays empty).
template <class I> class InterfaceRef
{
public:
    InterfaceRef() = default;
    InterfaceRef(std::nullptr_t) {}
    InterfaceRef(I* target) : _component(dynamic_cast<Engine::Component*>(target))
    {
        if (_component) _interface = target;
    }

    I* Get() const { return _component ? _interface : nullptr; }
    // The component behind the interface; null once it is freed.
    Engine::Component* Component() const { return _component.Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const I* other) const { return Get() == other; }
    void Reset() { *this = InterfaceRef(); }

private:
    Engine::Ref<Engine::Component> _component;
    I* _interface = nullptr;
};
} // namespace Kestrune::Core
