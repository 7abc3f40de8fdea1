#pragma once

#include "engine/core/EngineObject.h"

#include <memory>
#include <type_traits>

namespace Engine
{
// A reference to a scene object, component or asset that knows when its target was freed:
// Get() returns null from then on, so no dangling pointer is ever followed. A destroyed scene
// object is freed at the end of the frame in which it was destroyed.
template <class T> class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target)
    {
        if (target)
        {
            _target = target;
            _liveness = static_cast<const EngineObject*>(target)->LivenessToken();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get()))
    {
    }

    T* Get() const { return _liveness && _liveness->alive ? _target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { *this = Ref(); }

private:
    T* _target = nullptr;
    std::shared_ptr<const Liveness> _liveness;
};
} // namespace Engine
