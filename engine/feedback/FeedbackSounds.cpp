/*
 * Passes a sound name to the installed handler; an empty name or a missing handler drops it
 * uncounted.
 */
#include "engine/feedback/FeedbackSounds.h"

#include "engine/log/Log.h"

#include <string>

namespace Engine
{
void FeedbackSounds::Play(std::string_view name)
{
    if (name.empty())
    {
        Log::Warning("FeedbackSounds: a sound effect names no sound");
        return;
    }
    if (!_handler)
    {
        if (!_warned)
            Log::Warning("FeedbackSounds: no sound handler is set; '" + std::string(name) +
                         "' and later sounds are not played");
        _warned = true;
        return;
    }
    // Counted before the call, so the handler already sees its own sound in PlayedCount.
    ++_played;
    _handler(name);
}
} // namespace Engine
