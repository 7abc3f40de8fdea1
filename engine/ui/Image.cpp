/*
 * Registers the image's fields under their names and sizes an element to its sprite. Sizing needs
 * a RectTransform on the same object, a current runtime and an entry for the sprite name in its
 * SpriteSizes service. The rectangle is written only after all three are found, so a refusal
 * leaves it as it was.
 */
#include "engine/ui/Image.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteSizes.h"

namespace Engine
{
namespace
{
// Fields inherited from Graphic name their type explicitly, because their member pointers belong
// to the base class.
const auto registration = ComponentType<Image>("Image")
                              .Field("spriteName", &Image::spriteName)
                              .Field<Color>("color", &Image::color)
                              .Field<bool>("raycastTarget", &Image::raycastTarget)
                              .Field("cornerRadius", &Image::cornerRadius)
                              .Field("borderWidth", &Image::borderWidth)
                              .Field("borderColor", &Image::borderColor)
                              .Field("shadowOffset", &Image::shadowOffset)
                              .Field("shadowColor", &Image::shadowColor)
                              .Field("shadowBlur", &Image::shadowBlur)
                              .Field("sliceMin", &Image::sliceMin)
                              .Field("sliceMax", &Image::sliceMax);
}

bool Image::SetNativeSize()
{
    RectTransform* rect = Owner().GetComponent<RectTransform>();
    if (!rect)
    {
        Log::Warning("Image on '" + Owner().Name() + "' has no RectTransform to size");
        return false;
    }
    Vector2 size;
    // The order matters: the short circuit keeps Current() from being called when there is no
    // runtime.
    if (!Runtime::HasCurrent() || !Runtime::Current().Service<SpriteSizes>().TryGetSize(spriteName, size))
    {
        Log::Warning("Image on '" + Owner().Name() + "': no size is known for sprite '" + spriteName + "'");
        return false;
    }
    rect->SetSize(size);
    return true;
}
} // namespace Engine
