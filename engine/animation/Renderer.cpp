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
    // Tokens wrap after four billion flashes; 0 stays reserved for "none".
    if (++_lastToken == 0) ++_lastToken;
    _overrideToken = _lastToken;
    return _overrideToken;
}

void Renderer::ClearMaterialOverride(std::uint32_t token)
{
    if (token != 0 && token == _overrideToken) _overrideToken = 0;
}
} // namespace Engine
