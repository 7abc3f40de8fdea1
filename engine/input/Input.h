#pragma once

#include "engine/input/InputEvent.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

#include <bitset>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace Engine
{
class Runtime;

// Pointer, touch, keyboard and screen-size state, fed only by queued events (the window and the
// scenario runner push them; nothing reads a device). BeginFrame applies the queue, so events queued
// before a frame take effect in that frame and "this frame" flags last exactly one frame.
// Screen positions are pixels with the origin at the bottom-left corner, x right, y up.
// The primary pointer follows the finger that went down while no finger was primary (the mouse is
// finger 0); its button is the primary button.
// As a runtime service (Runtime::Service<Input>()) it applies its queue in a BeginFrame hook.
class Input
{
public:
    // Events a queue holds before a frame; more are dropped with a warning.
    static constexpr std::size_t QueueCapacity = 256;
    // Fingers down at once; more are refused with a warning.
    static constexpr std::size_t MaxTouches = 10;
    static constexpr int DefaultScreenWidth = 1080;
    static constexpr int DefaultScreenHeight = 1920;

    // A free-standing state (tests): call BeginFrame yourself.
    Input();
    // The runtime's service: applies the queue in a BeginFrame hook of each frame.
    explicit Input(Runtime& runtime);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Queues an event for the next BeginFrame. Returns false (warning) when the queue is full.
    bool Enqueue(const InputEvent& event);
    bool PushPointerDown(Vector2 screen, int finger = 0)
    {
        return Enqueue(InputEvent::PointerDown(screen, finger));
    }
    bool PushPointerMove(Vector2 screen, int finger = 0)
    {
        return Enqueue(InputEvent::PointerMove(screen, finger));
    }
    bool PushPointerUp(Vector2 screen, int finger = 0)
    {
        return Enqueue(InputEvent::PointerUp(screen, finger));
    }
    bool PushKeyDown(Key key) { return Enqueue(InputEvent::KeyDown(key)); }
    bool PushKeyUp(Key key) { return Enqueue(InputEvent::KeyUp(key)); }
    // By key name (see Key.h); an unknown name is refused with a warning.
    bool PushKeyDown(std::string_view keyName);
    bool PushKeyUp(std::string_view keyName);
    std::size_t QueuedCount() const { return _queue.size(); }

    // Starts a frame: clears the one-frame flags, drops touches that ended, applies the queue in order.
    void BeginFrame();

    // Screen pixels, origin bottom-left. Stays where the pointer was last seen.
    Vector2 PointerPosition() const { return _pointerPosition; }
    // Where the primary button last went down, screen pixels.
    Vector2 PrimaryPressPosition() const { return _pressPosition; }
    bool IsPrimaryHeld() const { return _primaryFinger.has_value(); }
    bool WasPrimaryPressed() const { return _primaryPressed; }
    bool WasPrimaryReleased() const { return _primaryReleased; }

    // Fingers down this frame and those that ended this frame, in the order they went down.
    std::span<const Touch> Touches() const { return _touches; }
    std::size_t TouchCount() const { return _touches.size(); }
    bool TryGetTouch(int fingerId, Touch& out) const;

    bool IsKeyHeld(Key key) const { return Bit(_keysHeld, key); }
    bool WasKeyPressed(Key key) const { return Bit(_keysPressed, key); }
    bool WasKeyReleased(Key key) const { return Bit(_keysReleased, key); }

    int ScreenWidth() const { return _screenWidth; }
    int ScreenHeight() const { return _screenHeight; }
    Vector2 ScreenSize() const
    {
        return {static_cast<float>(_screenWidth), static_cast<float>(_screenHeight)};
    }
    // Takes effect at once; sizes below 1 pixel are refused with a warning.
    bool SetScreenSize(int width, int height);

    // What this frame's BeginFrame applied, in order: finger downs, moves and ups (the ups of a Cancel
    // flagged `canceled`), key downs and ups. Refused and repeated events are left out; hover moves too.
    std::span<const InputEvent> FrameEvents() const { return _applied; }

private:
    static bool Bit(const std::bitset<KeyCount>& bits, Key key)
    {
        const auto i = static_cast<std::size_t>(key);
        return i < KeyCount && key != Key::None && bits.test(i);
    }
    void Apply(const InputEvent& event);
    void ApplyDown(const InputEvent& event);
    void ApplyMove(const InputEvent& event);
    void ApplyUp(const InputEvent& event, bool canceled);
    void ApplyKey(Key key, bool down);
    void CancelAll();
    Touch* FindLiveTouch(int fingerId);
    void Record(const InputEvent& event);

    std::vector<InputEvent> _queue;
    std::vector<InputEvent> _processing;
    std::vector<InputEvent> _applied;
    std::vector<Touch> _touches;
    std::bitset<KeyCount> _keysHeld;
    std::bitset<KeyCount> _keysPressed;
    std::bitset<KeyCount> _keysReleased;
    Vector2 _pointerPosition;
    Vector2 _pressPosition;
    std::optional<int> _primaryFinger;
    bool _primaryPressed = false;
    bool _primaryReleased = false;
    bool _overflowReported = false;
    int _screenWidth = DefaultScreenWidth;
    int _screenHeight = DefaultScreenHeight;
    Runtime* _runtime = nullptr;
    std::uint64_t _hook = 0;
};
} // namespace Engine
