#pragma once

#include "engine/scene/Component.h"

#include <cstdint>
#include <type_traits>

namespace Engine
{
class Collider;
class MeshRenderer;
class ParticleEmitter;
class Renderer;
class WorldText;

// Which drawn roles a component plays (collider, renderer, mesh, world text, emitter), found once per
// component type with one dynamic_cast per role and kept in the component, so the scene gathering walks
// thousands of components a frame without a cast per role on each.
class DrawKinds
{
public:
    enum Bit : std::uint32_t
    {
        ColliderBit = 1u << 0,
        RendererBit = 1u << 1,
        MeshBit = 1u << 2,
        TextBit = 1u << 3,
        EmitterBit = 1u << 4,
    };

    // The roles of `component`'s dynamic type.
    static std::uint32_t Of(const Component& component)
    {
        return component._drawRoles != ~0u ? component._drawRoles : Remember(component);
    }

    template <class T> static constexpr std::uint32_t BitOf()
    {
        if constexpr (std::is_same_v<T, Collider>)
            return ColliderBit;
        else if constexpr (std::is_same_v<T, Renderer>)
            return RendererBit;
        else if constexpr (std::is_same_v<T, MeshRenderer>)
            return MeshBit;
        else if constexpr (std::is_same_v<T, WorldText>)
            return TextBit;
        else if constexpr (std::is_same_v<T, ParticleEmitter>)
            return EmitterBit;
        else
            static_assert(sizeof(T) == 0, "not a drawn role");
    }

    // `component` as a T when it plays that role, else null (the role proves the type).
    template <class T> static const T* As(const Component& component, std::uint32_t roles)
    {
        return (roles & BitOf<T>()) ? static_cast<const T*>(&component) : nullptr;
    }
    template <class T> static const T* As(const Component& component)
    {
        return As<T>(component, Of(component));
    }

private:
    static std::uint32_t Remember(const Component& component);
};
} // namespace Engine
