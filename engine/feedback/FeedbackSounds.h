#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace Engine
{
class Runtime;

// The seam through which feedback players play sounds by name: a per-runtime service
// (Runtime::Service<FeedbackSounds>()) whose handler the sound system sets. Without a handler the
// sounds are dropped, with one warning per runtime.
class FeedbackSounds
{
public:
    // Called with the sound's name; valid only for the duration of the call.
    using Handler = std::function<void(std::string_view name)>;

    // Replaces the handler; an empty one drops the sounds again. Not from inside the handler.
    void SetHandler(Handler handler) { _handler = std::move(handler); }
    bool HasHandler() const { return static_cast<bool>(_handler); }
    // Hands `name` to the handler; an empty name is a warning.
    void Play(std::string_view name);
    // Sounds handed to the handler so far.
    std::size_t PlayedCount() const { return _played; }

private:
    Handler _handler;
    std::size_t _played = 0;
    bool _warned = false;
};
} // namespace Engine
