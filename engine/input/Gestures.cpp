#include "engine/input/Gestures.h"

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

#include <algorithm>

namespace Engine
{
namespace
{
// Frame times are sums of float steps: fifteen 1/60 s frames come to a hair over 0.25 s.
constexpr double TimeTolerance = 1e-5;
} // namespace

Gestures::Gestures()
{
    _fingers.reserve(Input::MaxTouches);
}

Gestures::Gestures(Runtime& runtime) : Gestures()
{
    _runtime = &runtime;
    // Making the Input first puts its hook, which applies the frame's events, before this one.
    _input = &runtime.Service<Input>();
    // Only `this` is captured: the runtime copies the hook every frame, and a small capture is
    // copied without an allocation.
    _hook = runtime.AddHook(Runtime::Phase::BeginFrame,
                            [this] { Update(*_input, _runtime->Clock().UnscaledTime()); });
}

Gestures::~Gestures()
{
    if (_runtime) _runtime->RemoveHook(_hook);
}

void Gestures::Update(const Input& input, double now)
{
    for (Finger& f : _fingers)
        f.age = static_cast<float>(now - f.startTime);
    for (const InputEvent& e : input.FrameEvents())
    {
        switch (e.type)
        {
        case InputEvent::Type::PointerDown:
            Down(e.fingerId, e.position, now);
            break;
        case InputEvent::Type::PointerMove:
            Move(e.fingerId, e.position);
            break;
        case InputEvent::Type::PointerUp:
            Up(e.fingerId, e.position, e.canceled, now);
            break;
        default:
            break;
        }
    }
}

bool Gestures::TryGetFinger(int id, Finger& out) const
{
    for (const Finger& f : _fingers)
    {
        if (f.id == id)
        {
            out = f;
            return true;
        }
    }
    return false;
}

Finger* Gestures::Find(int id)
{
    for (Finger& f : _fingers)
        if (f.id == id) return &f;
    return nullptr;
}

void Gestures::Down(int id, Vector2 screen, double now)
{
    // Input refuses a second down of a held finger and more than MaxTouches fingers, so neither
    // happens here; the guards keep a hand-fed recogniser sane.
    if (Find(id) || _fingers.size() >= Input::MaxTouches) return;
    Finger f;
    f.id = id;
    f.startScreenPosition = screen;
    f.screenPosition = screen;
    f.startTime = now;
    _fingers.push_back(f);
    const Finger copy = f;
    OnFingerDown.Invoke(copy);
}

void Gestures::Move(int id, Vector2 screen)
{
    Finger* f = Find(id);
    if (!f) return;
    f->screenPosition = screen;
    f->maxDistance = std::max(f->maxDistance, Vector2::Distance(screen, f->startScreenPosition));
}

void Gestures::Up(int id, Vector2 screen, bool canceled, double now)
{
    Finger* f = Find(id);
    // A finger that went down before this recogniser existed.
    if (!f) return;
    f->screenPosition = screen;
    const float distance = Vector2::Distance(screen, f->startScreenPosition);
    f->maxDistance = std::max(f->maxDistance, distance);
    const double held = now - f->startTime;
    f->age = static_cast<float>(held);
    f->isDown = false;
    f->canceled = canceled;
    const Finger copy = *f;
    // Removed before the dispatch: handlers see the finger list without the finger that lifted.
    _fingers.erase(_fingers.begin() + (f - _fingers.data()));

    OnFingerUp.Invoke(copy);
    if (canceled) return;
    if (held <= tapMaxSeconds + TimeTolerance && copy.maxDistance < tapMaxPixels)
        OnTap.Invoke(copy);
    else if (distance > swipeMinPixels)
        OnSwipe.Invoke(copy);
}
} // namespace Engine
