#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace Engine
{
// Sizes its element to its content along the axes set to PreferredSize, at the LayoutSystem's pass
// (before the layout groups run, deepest elements first). The content is the layout group on the
// same object (its PreferredSize), otherwise a Text (its estimated size), otherwise an Image with a
// known sprite (its native size); with none the element is left as it is.
class ContentSizeFitter : public Component
{
public:
    enum class FitMode : std::int32_t
    {
        Unconstrained,
        PreferredSize
    };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    // Sizes the element now; true when its size changed.
    bool Fit();
    // The content size on both axes; false when the object has no content to measure.
    bool TryGetPreferredSize(Vector2& size) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};
} // namespace Engine
