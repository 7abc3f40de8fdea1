/*
 * Works out how many screen pixels one canvas unit covers and keeps the canvas listed with the
 * EventSystem while it is enabled. ScaleFactor reads the screen size and the public settings on
 * each call and recomputes only when one of them differs from the last result's inputs. Those
 * inputs and the result are mutable members, so a const call may update them.
 */
#include "engine/ui/Canvas.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiKinds.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
namespace
{
const auto registration = ComponentType<Canvas>("Canvas")
                              .Field("referenceResolution", &Canvas::referenceResolution)
                              .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
                              .Field("sortingOrder", &Canvas::sortingOrder);
}

Vector2 Canvas::ScreenSize()
{
    // The default size lets ScaleFactor give an answer even before a runtime exists.
    if (!Runtime::HasCurrent())
        return {static_cast<float>(Input::DefaultScreenWidth),
                static_cast<float>(Input::DefaultScreenHeight)};
    return Runtime::Current().Service<Input>().ScreenSize();
}

float Canvas::ScaleFactor() const
{
    const Vector2 screen = ScreenSize();
    // Written as !(x > 0) so that NaN is rejected along with zero and negative values; isfinite
    // then rejects infinity.
    if (!(referenceResolution.x > 0.0f) || !(referenceResolution.y > 0.0f) ||
        !std::isfinite(referenceResolution.x) || !std::isfinite(referenceResolution.y))
    {
        // The flag is not cleared again, so each canvas warns once at most, however many calls a
        // frame brings.
        if (!_warnedReference)
        {
            Log::Warning("Canvas on '" + Owner().Name() +
                         "': the reference resolution must be positive; the scale factor stays 1");
            _warnedReference = true;
        }
        return 1.0f;
    }
    // NaN and infinity fall back to 0, matching the width, because clamp would let NaN through
    // into the factor.
    const float match = std::isfinite(matchWidthOrHeight) ? std::clamp(matchWidthOrHeight, 0.0f, 1.0f) : 0.0f;
    // _factor starts at 0, which marks that nothing has been stored yet.
    if (_factor > 0.0f && screen == _factorScreen && referenceResolution == _factorReference &&
        match == _factorMatch)
        return _factor;
    // Blending the logarithms keeps the factor the geometric mean between the two fits.
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    // With a 1080 x 1920 reference, a 2160 x 1920 screen and match 0.5, the logarithms are 1 and
    // 0, so the factor is 2^0.5, about 1.41. Match 0 would give 2 and match 1 would give 1.
    const float factor = std::exp2(logWidth + (logHeight - logWidth) * match);
    _factorScreen = screen;
    _factorReference = referenceResolution;
    _factorMatch = match;
    _factor = factor;
    return factor;
}

bool Canvas::IsNested() const
{
    // Starts at the parent so the canvas does not find itself. A disabled canvas is passed over
    // and the search goes on upwards.
    for (const SceneObject* o = Owner().Parent(); o; o = o->Parent())
        if (const Canvas* c = UiKinds::Find<Canvas>(*o); c && c->Enabled()) return true;
    return false;
}

void Canvas::OnEnable()
{
    Runtime::Current().Service<EventSystem>().AddCanvas(*this);
}

void Canvas::OnDisable()
{
    // Unlike OnEnable, this may run when the runtime or the EventSystem is already gone; there is
    // then no list to leave.
    if (!Runtime::HasCurrent()) return;
    if (auto* events = Runtime::Current().TryService<EventSystem>()) events->RemoveCanvas(*this);
}
} // namespace Engine
