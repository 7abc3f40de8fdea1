#pragma once

#include "engine/audio/AudioBackend.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine
{
// Plays the mixer on the sound device through SDL's audio callback (stereo float frames; SDL converts
// to what the device wants). The callback runs on SDL's audio thread; every AudioBackend call holds
// it off with the device lock.
class SdlAudioBackend final : public AudioBackend
{
public:
    // Frames SDL asks for per callback (about 11 ms at 48 kHz).
    static constexpr int BufferFrames = 512;

    SdlAudioBackend();
    // Closes the device first, so the callback is never running once the mixer goes.
    ~SdlAudioBackend() override;

    // Opens the default output device, with SDL's audio `driver` of that name when not empty
    // ("dummy" plays into nothing). False, with a warning, when no device opens.
    bool Open(std::string_view driver = {});
    bool IsOpen() const { return _device != 0; }
    // Name of the SDL audio driver in use; empty when closed.
    const std::string& DriverName() const { return _driverName; }

    bool IsSilent() const override { return false; }

protected:
    void Lock() override;
    void Unlock() override;

private:
    static void Callback(void* self, std::uint8_t* stream, int bytes);
    void Close();

    std::uint32_t _device = 0;
    bool _subsystemStarted = false;
    std::string _driverName;
};
} // namespace Engine
