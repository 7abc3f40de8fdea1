#pragma once

#include "engine/audio/AudioBackend.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine
{
// Plays the mixer through OpenAL (in the browser, emscripten's OpenAL on the page's audio context):
// a streaming source fed from a ring of buffers. Everything runs on the main thread: Update, once a
// frame, mixes into the buffers OpenAL has finished with and queues them again, so no lock is needed.
// A frame that comes late (a hidden page) lets the queue run dry; the next Update starts it again.
class OpenAlAudioBackend final : public AudioBackend
{
public:
    // Frames per buffer and buffers in the ring: about 85 ms of sound queued at 48 kHz, enough for a
    // frame callback that slips a few frames.
    static constexpr int BufferFrames = 1024;
    static constexpr int BufferCount = 4;

    OpenAlAudioBackend();
    ~OpenAlAudioBackend() override;

    // Opens the default output device (`driver` is the device name when not empty). False, with a
    // warning, when none opens.
    bool Open(std::string_view driver = {});
    bool IsOpen() const { return _context != nullptr; }

    bool IsSilent() const override { return false; }
    void Update(float unscaledSeconds) override;

    // Buffers mixed and queued since Open.
    std::uint64_t BuffersQueued() const { return _queued; }

private:
    // Mixes the next buffer into `buffer` and queues it on the source.
    void Fill(unsigned int buffer);
    void Close();

    void* _device = nullptr;
    void* _context = nullptr;
    unsigned int _source = 0;
    std::array<unsigned int, BufferCount> _buffers{};
    std::vector<float> _mixed;
    std::vector<std::int16_t> _samples;
    std::uint64_t _queued = 0;
};
} // namespace Engine
