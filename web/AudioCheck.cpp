// The OpenAL sound back end in a real browser: a page that opens it, plays a half-second tone and
// feeds the device from the browser's frame callback for a second and a half, then writes one line,
// "audio check: passed ..." or "audio check: failed: ...", to the console (scripts/web.sh reads it).

#include "engine/audio/AudioClip.h"
#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/log/Log.h"

#include <cmath>
#include <cstdio>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <fmt/format.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr double ToneSeconds = 0.5;
constexpr double CheckSeconds = 1.5;

struct Check
{
    Engine::OpenAlAudioBackend backend;
    Engine::AudioBackend::SourceHandle source{};
    double started = 0.0;
    double last = 0.0;
};

void Report(const std::string& line)
{
    std::printf("audio check: %s\n", line.c_str());
    std::fflush(stdout);
}

EM_BOOL Frame(double now, void* data)
{
    auto& check = *static_cast<Check*>(data);
    check.backend.Update(static_cast<float>((now - check.last) / 1000.0));
    check.last = now;
    const double seconds = (now - check.started) / 1000.0;
    if (seconds < CheckSeconds) return EM_TRUE;

    // The tone ends only when the mixer has rendered it into buffers the device took back.
    const double heard =
        static_cast<double>(check.backend.BuffersQueued() - Engine::OpenAlAudioBackend::BufferCount) *
        Engine::OpenAlAudioBackend::BufferFrames / check.backend.Mixer().OutputRate();
    if (check.backend.IsPlaying(check.source))
        Report(fmt::format("failed: the {} s tone still plays after {:.2f} s", ToneSeconds, seconds));
    else if (heard < CheckSeconds * 0.5 || heard > seconds + 0.2)
        Report(fmt::format("failed: {:.2f} s of sound refilled in {:.2f} s", heard, seconds));
    else
        Report(fmt::format("passed ({} buffers queued, {:.2f} s of sound refilled in {:.2f} s, at {} Hz)",
                           check.backend.BuffersQueued(), heard, seconds,
                           check.backend.Mixer().OutputRate()));
    return EM_FALSE;
}
} // namespace

int main()
{
    Engine::Log::AddSink([](Engine::LogLevel, std::string_view text)
                         { std::printf("%.*s\n", static_cast<int>(text.size()), text.data()); });
    static Check check;
    if (!check.backend.Open())
    {
        Report("failed: the OpenAL device does not open");
        return 0;
    }
    const int rate = check.backend.Mixer().OutputRate();
    std::vector<float> samples(static_cast<std::size_t>(rate * ToneSeconds));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.2f * static_cast<float>(
                                std::sin(2.0 * 3.14159265358979 * 440.0 * static_cast<double>(i) / rate));
    check.source = check.backend.CreateSource();
    check.backend.Play(check.source, Engine::AudioClip::FromSamples("tone", 1, rate, std::move(samples)));
    check.started = check.last = emscripten_get_now();
    emscripten_request_animation_frame_loop(Frame, &check);
    return 0;
}
