/*
 * Gives each override a fresh token and treats a current token of zero as no override, so the
 * shared material and the override change independently.
 */
#include "engine/animation/Renderer.h"

#include "engine/assets/TypeRegistry.h"

namespace Engine
{
static const auto registration = ComponentType<Renderer>("Renderer").Field("material", &Renderer::material);

void Renderer::SetSharedMaterial(const Material& replacement)
{
    material = replacement;
}

std::uint32_t Renderer::SetMaterialOverride(const Material& replacement)
{
    _override = replacement;
    return NextToken();
}

std::uint32_t Renderer::SetColorOverride(const Color& color)
{
    // Copied from the shared material now, so a later SetSharedMaterial does not alter a colour
    // override already in effect.
    _override = material;
    _override.color = color;
    return NextToken();
}

std::uint32_t Renderer::NextToken()
{
    // Tokens wrap after four billion overrides; 0 stays reserved for "none".
    if (++_lastToken == 0) ++_lastToken;
    _overrideToken = _lastToken;
    return _overrideToken;
}

void Renderer::ClearMaterialOverride(std::uint32_t token)
{
    if (token != 0 && token == _overrideToken) _overrideToken = 0;
}
} // namespace Engine
