#include "engine/input/Input.h"

#include "engine/core/Runtime.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <utility>

namespace Engine
{
namespace
{
// A Cancel adds one record per finger and key it lets go, on top of one record per queued event.
constexpr std::size_t AppliedCapacity = Input::QueueCapacity + Input::MaxTouches + KeyCount;
// Touches that ended this frame stay listed until the next one, so the list holds more than the
// fingers that can be down at once.
constexpr std::size_t TouchListCapacity = Input::MaxTouches * 2;

bool IsLive(const Touch& t)
{
    return t.phase != Touch::Phase::Ended && t.phase != Touch::Phase::Canceled;
}
} // namespace

Input::Input()
{
    _queue.reserve(QueueCapacity);
    _processing.reserve(QueueCapacity);
    _applied.reserve(AppliedCapacity);
    _touches.reserve(TouchListCapacity);
}

Input::Input(Runtime& runtime) : Input()
{
    _runtime = &runtime;
    _hook = runtime.AddHook(Runtime::Phase::BeginFrame, [this] { BeginFrame(); });
}

Input::~Input()
{
    if (_runtime) _runtime->RemoveHook(_hook);
}

bool Input::Enqueue(const InputEvent& event)
{
    if (_queue.size() >= QueueCapacity)
    {
        // Once per frame: a flood would otherwise log thousands of identical lines.
        if (!_overflowReported)
            Log::Warning(
                fmt::format("Input: the event queue is full ({} events); events are dropped until the "
                            "next frame",
                            QueueCapacity));
        _overflowReported = true;
        return false;
    }
    const bool pointer = event.type == InputEvent::Type::PointerDown ||
                         event.type == InputEvent::Type::PointerMove ||
                         event.type == InputEvent::Type::PointerUp;
    if (pointer && !(std::isfinite(event.position.x) && std::isfinite(event.position.y)))
    {
        // A NaN here would travel into camera rays and physics casts.
        Log::Warning(fmt::format("Input: pointer event of finger {} without a finite position refused",
                                 event.fingerId));
        return false;
    }
    _queue.push_back(event);
    return true;
}

bool Input::PushKeyDown(std::string_view keyName)
{
    Key key = Key::None;
    if (!TryParseKey(keyName, key))
    {
        Log::Warning(fmt::format("Input: unknown key name \"{}\"", keyName));
        return false;
    }
    return PushKeyDown(key);
}

bool Input::PushKeyUp(std::string_view keyName)
{
    Key key = Key::None;
    if (!TryParseKey(keyName, key))
    {
        Log::Warning(fmt::format("Input: unknown key name \"{}\"", keyName));
        return false;
    }
    return PushKeyUp(key);
}

void Input::BeginFrame()
{
    _keysPressed.reset();
    _keysReleased.reset();
    _primaryPressed = false;
    _primaryReleased = false;
    _overflowReported = false;
    _applied.clear();
    std::erase_if(_touches, [](const Touch& t) { return !IsLive(t); });
    for (Touch& t : _touches)
    {
        t.phase = Touch::Phase::Stationary;
        t.deltaPosition = Vector2::Zero();
    }

    // Events pushed while this frame's are applied (a log sink, say) belong to the next frame.
    std::swap(_queue, _processing);
    for (const InputEvent& e : _processing)
        Apply(e);
    _processing.clear();
}

bool Input::TryGetTouch(int fingerId, Touch& out) const
{
    // The latest entry: a finger may have ended and gone down again within one frame.
    for (auto it = _touches.rbegin(); it != _touches.rend(); ++it)
    {
        if (it->fingerId == fingerId)
        {
            out = *it;
            return true;
        }
    }
    return false;
}

bool Input::SetScreenSize(int width, int height)
{
    if (width < 1 || height < 1)
    {
        Log::Warning(fmt::format("Input: screen size {} x {} refused; it stays {} x {}", width, height,
                                 _screenWidth, _screenHeight));
        return false;
    }
    _screenWidth = width;
    _screenHeight = height;
    return true;
}

void Input::Apply(const InputEvent& event)
{
    switch (event.type)
    {
    case InputEvent::Type::PointerDown:
        ApplyDown(event);
        break;
    case InputEvent::Type::PointerMove:
        ApplyMove(event);
        break;
    case InputEvent::Type::PointerUp:
        ApplyUp(event, false);
        break;
    case InputEvent::Type::KeyDown:
        ApplyKey(event.key, true);
        break;
    case InputEvent::Type::KeyUp:
        ApplyKey(event.key, false);
        break;
    case InputEvent::Type::Resize:
        SetScreenSize(event.width, event.height);
        break;
    case InputEvent::Type::Cancel:
        CancelAll();
        break;
    default:
        Log::Warning(fmt::format("Input: unknown event type {}", static_cast<int>(event.type)));
        break;
    }
}

void Input::ApplyDown(const InputEvent& event)
{
    if (FindLiveTouch(event.fingerId))
    {
        Log::Warning(fmt::format("Input: finger {} is already down", event.fingerId));
        return;
    }
    const auto live = static_cast<std::size_t>(std::count_if(_touches.begin(), _touches.end(), IsLive));
    if (live >= MaxTouches)
    {
        Log::Warning(fmt::format("Input: more than {} fingers down; finger {} is ignored", MaxTouches,
                                 event.fingerId));
        return;
    }
    if (_touches.size() >= TouchListCapacity)
    {
        // Only ended touches can fill the rest of the list; the oldest is the least interesting.
        auto ended = std::find_if_not(_touches.begin(), _touches.end(), IsLive);
        _touches.erase(ended);
    }
    Touch t;
    t.fingerId = event.fingerId;
    t.phase = Touch::Phase::Began;
    t.position = event.position;
    t.startPosition = event.position;
    _touches.push_back(t);
    if (!_primaryFinger)
    {
        _primaryFinger = event.fingerId;
        _primaryPressed = true;
        _pointerPosition = event.position;
        _pressPosition = event.position;
    }
    Record(event);
}

void Input::ApplyMove(const InputEvent& event)
{
    Touch* t = FindLiveTouch(event.fingerId);
    if (!t)
    {
        // A hover (the mouse without its button) moves the pointer only while no finger owns it.
        if (!_primaryFinger) _pointerPosition = event.position;
        return;
    }
    t->deltaPosition += event.position - t->position;
    if (t->phase == Touch::Phase::Stationary && !(event.position == t->position))
        t->phase = Touch::Phase::Moved;
    t->position = event.position;
    if (_primaryFinger == event.fingerId) _pointerPosition = event.position;
    Record(event);
}

void Input::ApplyUp(const InputEvent& event, bool canceled)
{
    Touch* t = FindLiveTouch(event.fingerId);
    if (!t)
    {
        Log::Warning(fmt::format("Input: finger {} is not down", event.fingerId));
        return;
    }
    t->deltaPosition += event.position - t->position;
    t->position = event.position;
    t->phase = canceled ? Touch::Phase::Canceled : Touch::Phase::Ended;
    if (_primaryFinger == event.fingerId)
    {
        _primaryFinger.reset();
        _primaryReleased = true;
        _pointerPosition = event.position;
    }
    InputEvent record = event;
    record.type = InputEvent::Type::PointerUp;
    record.canceled = canceled;
    Record(record);
}

void Input::ApplyKey(Key key, bool down)
{
    const auto i = static_cast<std::size_t>(key);
    if (key == Key::None || i >= KeyCount)
    {
        Log::Warning(fmt::format("Input: key event without a valid key ({})", i));
        return;
    }
    // Repeats of a held key and releases of a key never seen down change nothing.
    if (_keysHeld.test(i) == down) return;
    _keysHeld.set(i, down);
    (down ? _keysPressed : _keysReleased).set(i);
    Record(down ? InputEvent::KeyDown(key) : InputEvent::KeyUp(key));
}

void Input::CancelAll()
{
    for (const Touch& t : _touches)
        if (IsLive(t)) ApplyUp(InputEvent::PointerUp(t.position, t.fingerId), true);
    for (std::size_t i = 1; i < KeyCount; ++i)
        if (_keysHeld.test(i)) ApplyKey(static_cast<Key>(i), false);
}

Touch* Input::FindLiveTouch(int fingerId)
{
    for (Touch& t : _touches)
        if (t.fingerId == fingerId && IsLive(t)) return &t;
    return nullptr;
}

void Input::Record(const InputEvent& event)
{
    // Bounded by construction (see AppliedCapacity); the check keeps the buffer from ever growing.
    if (_applied.size() < AppliedCapacity) _applied.push_back(event);
}
} // namespace Engine
