/*
 * Streams the mixer's output through one OpenAL source and a small ring of buffers. Open gets the
 * device and context, settles the output rate, then fills and queues the whole ring before
 * playback starts. From then on Update takes back each buffer OpenAL has finished, and Fill mixes,
 * converts and queues it again. Close undoes whatever part of Open was reached, so the later
 * failure paths share it with the destructor.
 */
#include "engine/audio/OpenAlAudioBackend.h"

#include "engine/log/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <string>

namespace Engine
{
namespace
{
ALCdevice* AsDevice(void* device)
{
    return static_cast<ALCdevice*>(device);
}

ALCcontext* AsContext(void* context)
{
    return static_cast<ALCcontext*>(context);
}
} // namespace

OpenAlAudioBackend::OpenAlAudioBackend() = default;

OpenAlAudioBackend::~OpenAlAudioBackend()
{
    Close();
}

bool OpenAlAudioBackend::Open(std::string_view driver)
{
    if (IsOpen()) return true;
    const std::string name(driver);
    ALCdevice* device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
    if (device == nullptr)
    {
        Log::Warning("Audio: no OpenAL sound device opens; playing silently");
        return false;
    }
    _device = device;
    // Pairs of key and value ended by 0. The rate is only a request; the actual one is read back
    // below.
    const ALCint attributes[] = {ALC_FREQUENCY, _mixer.OutputRate(), 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE)
    {
        Log::Warning("Audio: the OpenAL device gives no context; playing silently");
        // _context is not set yet, so Close would not destroy this context; it only closes the
        // device here.
        if (context != nullptr) alcDestroyContext(context);
        Close();
        return false;
    }
    _context = context;
    // The device may run at its own rate (a browser's audio context usually does): the mixer follows.
    ALCint rate = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    if (rate > 0 && rate != _mixer.OutputRate() && !_mixer.SetOutputRate(rate))
    {
        Log::Warning(fmt::format("Audio: the device's rate of {} Hz is not usable; playing silently", rate));
        Close();
        return false;
    }
    // Clears any earlier error, so the check below reports on these two calls alone.
    alGetError();
    alGenSources(1, &_source);
    alGenBuffers(BufferCount, _buffers.data());
    if (alGetError() != AL_NO_ERROR)
    {
        Log::Warning("Audio: OpenAL gives no source or buffers; playing silently");
        Close();
        return false;
    }
    // One buffer of 1024 stereo frames is 2048 samples. Fill writes into both arrays without
    // resizing them, so they must be sized before its first call.
    _mixed.assign(static_cast<std::size_t>(BufferFrames) * AudioMixer::OutputChannels, 0.0f);
    _samples.assign(_mixed.size(), 0);
    for (const ALuint buffer : _buffers)
        Fill(buffer);
    alSourcePlay(_source);
    Log::Info(fmt::format("Audio: {} Hz stereo on OpenAL", _mixer.OutputRate()));
    return true;
}

// The buffer must not be in the queue when this runs: it is either new or just unqueued. Scaling
// by 32767 maps 1.0 to 32767 and -1.0 to -32767, so both ends fit 16 bits.
void OpenAlAudioBackend::Fill(unsigned int buffer)
{
    _mixer.Render(_mixed.data(), BufferFrames);
    // 16-bit samples: the one stereo format every OpenAL takes.
    for (std::size_t i = 0; i < _mixed.size(); ++i)
        _samples[i] = static_cast<std::int16_t>(std::lround(std::clamp(_mixed[i], -1.0f, 1.0f) * 32767.0f));
    alBufferData(buffer, AL_FORMAT_STEREO16, _samples.data(),
                 static_cast<ALsizei>(_samples.size() * sizeof(std::int16_t)), _mixer.OutputRate());
    alSourceQueueBuffers(_source, 1, &buffer);
    ++_queued;
}

void OpenAlAudioBackend::Update(float unscaledSeconds)
{
    AudioBackend::Update(unscaledSeconds);
    if (!IsOpen()) return;
    ALint processed = 0;
    alGetSourcei(_source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; --processed)
    {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(_source, 1, &buffer);
        Fill(buffer);
    }
    ALint state = 0;
    alGetSourcei(_source, AL_SOURCE_STATE, &state);
    // OpenAL stops a source whose queue ran out, and queueing alone does not restart it. Checking
    // after the refill means it resumes with fresh buffers.
    if (state != AL_PLAYING) alSourcePlay(_source);
}

void OpenAlAudioBackend::Close()
{
    if (_context != nullptr)
    {
        if (_source != 0)
        {
            alSourceStop(_source);
            // Detaches the queued buffers; OpenAL refuses to delete a buffer still attached to a
            // source.
            alSourcei(_source, AL_BUFFER, 0);
            alDeleteSources(1, &_source);
            _source = 0;
        }
        // If Open stopped before generating buffers these names are 0, which OpenAL ignores.
        alDeleteBuffers(BufferCount, _buffers.data());
        _buffers.fill(0);
        // A context must not be current when destroyed, and a device closes only once its contexts
        // are gone, hence this order.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(AsContext(_context));
        _context = nullptr;
    }
    if (_device != nullptr)
    {
        alcCloseDevice(AsDevice(_device));
        _device = nullptr;
    }
}
} // namespace Engine
