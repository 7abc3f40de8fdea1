/*
 * Feeds the inherited mixer's output to an SDL device. Open starts the audio subsystem, opens the
 * device, fits the mixer to the rate obtained and unpauses playback, after which SDL pulls each
 * buffer through Callback. `_subsystemStarted` and `_device` record how far Open came, so Close
 * can undo a partial start as well as a full one.
 */
#include "engine/audio/SdlAudioBackend.h"

#include "engine/log/Log.h"

#include <SDL.h>
#include <fmt/format.h>

namespace Engine
{
SdlAudioBackend::SdlAudioBackend() = default;

SdlAudioBackend::~SdlAudioBackend()
{
    Close();
}

bool SdlAudioBackend::Open(std::string_view driver)
{
    if (IsOpen()) return true;
    // The hint outlives this call, so an empty request clears an earlier one (the environment's
    // SDL_AUDIODRIVER then applies again).
    if (driver.empty())
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    else
        SDL_SetHint(SDL_HINT_AUDIODRIVER, std::string(driver).c_str());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        Log::Warning(fmt::format("Audio: no sound driver ({}); playing silently", SDL_GetError()));
        return false;
    }
    // Set before the device is tried, so that Close on either failure path below also shuts the
    // subsystem down.
    _subsystemStarted = true;

    SDL_AudioSpec wanted{};
    wanted.freq = _mixer.OutputRate();
    wanted.format = AUDIO_F32SYS;
    wanted.channels = AudioMixer::OutputChannels;
    wanted.samples = BufferFrames;
    wanted.callback = &SdlAudioBackend::Callback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // Only the rate may differ: the mixer follows the device's rate, SDL converts anything else.
    _device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (_device == 0)
    {
        Log::Warning(
            fmt::format("Audio: the sound device did not open ({}); playing silently", SDL_GetError()));
        Close();
        return false;
    }
    // SDL opens a device paused, so no callback is rendering while the mixer's rate changes. If
    // 48000 Hz was wanted and 44100 obtained, the mixer switches to 44100.
    if (obtained.freq != _mixer.OutputRate() && !_mixer.SetOutputRate(obtained.freq))
    {
        Log::Warning(
            fmt::format("Audio: the device's rate of {} Hz is not usable; playing silently", obtained.freq));
        Close();
        return false;
    }
    const char* name = SDL_GetCurrentAudioDriver();
    _driverName = name ? name : "";
    Log::Info(fmt::format("Audio: {} Hz stereo on driver '{}'", obtained.freq, _driverName));
    SDL_PauseAudioDevice(_device, 0);
    return true;
}

void SdlAudioBackend::Close()
{
    if (_device != 0)
    {
        // The device goes before its subsystem; once it is closed no callback can reach the mixer.
        SDL_CloseAudioDevice(_device);
        _device = 0;
    }
    if (_subsystemStarted)
    {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _subsystemStarted = false;
    }
    _driverName.clear();
}

void SdlAudioBackend::Lock()
{
    // Without a device there is no callback to hold off.
    if (_device != 0) SDL_LockAudioDevice(_device);
}

void SdlAudioBackend::Unlock()
{
    if (_device != 0) SDL_UnlockAudioDevice(_device);
}

void SdlAudioBackend::Callback(void* self, std::uint8_t* stream, int bytes)
{
    auto* backend = static_cast<SdlAudioBackend*>(self);
    // A frame is one float per channel: 4096 bytes of stereo are 4096 / (4 * 2) = 512 frames.
    const std::size_t frames = static_cast<std::size_t>(bytes) / (sizeof(float) * AudioMixer::OutputChannels);
    // SDL hands out buffers aligned for any sample format.
    backend->_mixer.Render(reinterpret_cast<float*>(stream), frames);
}
} // namespace Engine
