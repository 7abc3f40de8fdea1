/*
 * Rebuilds the scratch list from the runtime's EventSystem and turns each image or text into a
 * paint item, in list order. Without an EventSystem it returns early, leaving both lists as they
 * were.
 */
#include "engine/render/InterfacePaint.h"

#include "engine/core/Runtime.h"
#include "engine/render/PaintList.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSpace.h"

#include <cmath>

namespace Engine
{
void AppendInterfacePaint(Runtime& runtime, UiDrawList& scratch, PaintList& out)
{
    const EventSystem* events = runtime.TryService<EventSystem>();
    if (!events) return;
    scratch.Build(*events);
    for (const UiDrawList::Item& item : scratch.Items())
    {
        if (item.image)
        {
            out.AddImage(item.image->spriteName, item.rect, item.color);
        }
        else if (item.text)
        {
            // The label's em in screen pixels: its size times every scale above it.
            const float scale = std::fabs(UiSpace::Of(item.text->Owner()).scale.y);
            // The absolute scale keeps mirrored text: size 20 at scale -1.5 gives 30 pixels, where
            // AddText would drop -30.
            out.AddText(item.text->text, item.rect, item.color,
                        static_cast<float>(item.text->fontSize) * scale, item.text->alignment);
        }
    }
}
} // namespace Engine
