/*
 * Measures the content of an element and writes that size to its RectTransform on the chosen axes.
 * While enabled, the component is registered with the LayoutSystem. Fit asks TryGetPreferredSize
 * for both axes, mixes the result with the current size, and reports whether it wrote anything.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/assets/EnumNames.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteSizes.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace Engine
{
namespace
{
const EnumNames<ContentSizeFitter::FitMode>
    fitModeNames({{ContentSizeFitter::FitMode::Unconstrained, "Unconstrained"},
                  {ContentSizeFitter::FitMode::PreferredSize, "PreferredSize"}});

const auto registration = ComponentType<ContentSizeFitter>("ContentSizeFitter")
                              .Field("horizontalFit", &ContentSizeFitter::horizontalFit)
                              .Field("verticalFit", &ContentSizeFitter::verticalFit);
} // namespace

bool ContentSizeFitter::TryGetPreferredSize(Vector2& size) const
{
    const SceneObject& o = Owner();
    // An enabled layout group wins over a Text or Image on the same object; a disabled one is
    // passed over and the next kind is tried.
    if (LayoutGroup* group = o.GetComponent<LayoutGroup>(); group && group->Enabled())
    {
        size = group->PreferredSize();
        return true;
    }
    if (const Text* text = o.GetComponent<Text>(); text && text->Enabled())
    {
        size = text->PreferredSize();
        return true;
    }
    if (const Image* image = o.GetComponent<Image>(); image && image->Enabled() && Runtime::HasCurrent())
        if (const auto* sprites = Runtime::Current().TryService<SpriteSizes>())
            return sprites->TryGetSize(image->spriteName, size);
    return false;
}

bool ContentSizeFitter::Fit()
{
    RectTransform* rect = Owner().GetComponent<RectTransform>();
    if (!rect) return false;
    const bool horizontal = horizontalFit == FitMode::PreferredSize;
    const bool vertical = verticalFit == FitMode::PreferredSize;
    if (!horizontal && !vertical) return false;
    Vector2 preferred;
    if (!TryGetPreferredSize(preferred)) return false;
    const Vector2 current = rect->Size();
    // An unconstrained axis keeps its current size: an 80 x 20 element with 120 x 35 content and
    // just the horizontal fit set becomes 120 x 20.
    const Vector2 wanted{horizontal ? preferred.x : current.x, vertical ? preferred.y : current.y};
    // Writing only real changes keeps the layout pass from seeing noise as a change.
    if (std::fabs(wanted.x - current.x) <= 1e-4f && std::fabs(wanted.y - current.y) <= 1e-4f) return false;
    rect->SetSize(wanted);
    return true;
}

void ContentSizeFitter::OnEnable()
{
    Runtime::Current().Service<LayoutSystem>().Add(*this);
}

void ContentSizeFitter::OnDisable()
{
    // Disabling can happen with no current runtime or no layout system, and then there is no
    // registration to undo.
    if (!Runtime::HasCurrent()) return;
    if (auto* layout = Runtime::Current().TryService<LayoutSystem>()) layout->Remove(*this);
}
} // namespace Engine
