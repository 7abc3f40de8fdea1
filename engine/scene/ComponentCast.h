#pragma once

#include "engine/scene/Component.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace Engine
{

// `component` as a T when its dynamic type is T or derives from it, else null: what dynamic_cast answers,
// remembered per dynamic type. A failed dynamic_cast walks the class tree comparing type names, and the
// component look-ups ask it of every component of an object; here a repeated question costs one lookup
// keyed by the type_info's address. A type seen under two addresses (two shared objects) just takes two
// slots. Static storage, so remembering never allocates; main thread only, like the scenes.
template <class T> T* CastComponent(Component* component)
{
    static_assert(std::is_polymorphic_v<T>);
    if (!component) return nullptr;
    struct Slot
    {
        const std::type_info* type = nullptr;
        bool is = false;
    };
    // Far more than the component types one look-up type meets; a full table only costs speed.
    constexpr std::size_t Slots = 64;
    static std::array<Slot, Slots> table;

    const std::type_info* type = &typeid(*component);
    std::size_t i = (reinterpret_cast<std::uintptr_t>(type) >> 4) % Slots;
    for (std::size_t probe = 0; probe < Slots; ++probe, i = (i + 1) % Slots)
    {
        Slot& s = table[i];
        if (s.type == type)
        {
            if (!s.is) return nullptr;
            if constexpr (std::is_base_of_v<Component, T>)
                return static_cast<T*>(component);
            else
                return dynamic_cast<T*>(component);
        }
        if (!s.type)
        {
            T* cast = dynamic_cast<T*>(component);
            s.type = type;
            s.is = cast != nullptr;
            return cast;
        }
    }
    return dynamic_cast<T*>(component);
}
} // namespace Engine
