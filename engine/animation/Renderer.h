#pragma once

#include "engine/animation/Material.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace Engine
{
// Draws its object with a material. Headless there is nothing to draw: the renderer keeps what would
// be drawn, so tests and the window front end can read it.
//
// Two layers: the shared material is the renderer's own look (a death look replaces it for good);
// an override is a temporary look drawn on top of it (a hit flash) that ends by its token, so the
// end of a flash never undoes a shared material set meanwhile nor cuts a later flash short.
class Renderer : public Component
{
public:
    // The shared material at creation; editor-set.
    Material material;

    const Material& SharedMaterial() const { return material; }
    // Replaces the renderer's own material; an override in effect stays drawn on top of it.
    void SetSharedMaterial(const Material& replacement);

    // Draws `replacement` instead of the shared material until ClearMaterialOverride(token). The
    // newest override wins; the returned token is never 0.
    std::uint32_t SetMaterialOverride(const Material& replacement);
    // The same with the shared material drawn in `color` (a colour flash).
    std::uint32_t SetColorOverride(const Color& color);
    // Ends the override of `token`; an older token (a later override replaced it) is ignored.
    void ClearMaterialOverride(std::uint32_t token);
    bool HasMaterialOverride() const { return _overrideToken != 0; }

    // What is drawn now: the override while one is set, otherwise the shared material.
    const Material& DrawnMaterial() const { return _overrideToken != 0 ? _override : material; }

private:
    std::uint32_t NextToken();

    Material _override;
    std::uint32_t _overrideToken = 0;
    std::uint32_t _lastToken = 0;
};
} // namespace Engine
