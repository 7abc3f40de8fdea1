#pragma once

#include "engine/scene/Component.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace Engine
{
// Role bits per component type, worked out once by a classifier (its dynamic_casts) and remembered by
// the type's identity, so per-frame walks over thousands of components ask a table instead of casting.
// Open addressing over the type_info addresses in static storage: remembering a type never allocates,
// and a full table only costs speed. Main thread only, like the scene. A type seen under two type_info
// addresses (from two shared objects) takes two slots with the same answer.
template <std::size_t Slots = 512> class ComponentRoles
{
public:
    using Classifier = std::uint32_t (*)(const Component&);

    explicit constexpr ComponentRoles(Classifier classify) : _classify(classify) {}

    std::uint32_t Of(const Component& component)
    {
        const std::type_info* type = &typeid(component);
        std::size_t i = (reinterpret_cast<std::uintptr_t>(type) >> 4) % Slots;
        for (std::size_t probe = 0; probe < Slots; ++probe, i = (i + 1) % Slots)
        {
            Slot& s = _slots[i];
            if (s.type == type) return s.bits;
            if (!s.type)
            {
                s.type = type;
                s.bits = _classify(component);
                return s.bits;
            }
        }
        return _classify(component);
    }

private:
    struct Slot
    {
        const std::type_info* type = nullptr;
        std::uint32_t bits = 0;
    };
    std::array<Slot, Slots> _slots{};
    Classifier _classify;
};
} // namespace Engine
