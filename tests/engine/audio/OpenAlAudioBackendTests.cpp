// The browser build's sound back end (emscripten's OpenAL), run by the web check: under node there is
// no audio context, so this is the page without sound.
#if defined(__EMSCRIPTEN__)

#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

TEST(OpenAlAudioBackend, WithoutAnAudioContextTheGamePlaysSilentlyAndSaysSo)
{
    Engine::LogCapture log;
    Engine::OpenAlAudioBackend backend;
    EXPECT_FALSE(backend.Open());
    EXPECT_FALSE(backend.IsOpen());
    EXPECT_TRUE(log.Contains("no OpenAL sound device opens; playing silently", Engine::LogLevel::Warning));
    backend.Update(0.016f);
    EXPECT_EQ(backend.BuffersQueued(), 0u);

    Engine::Runtime runtime;
    auto& audio = runtime.Service<Engine::AudioSystem>();
    EXPECT_FALSE(audio.OpenDevice());
    EXPECT_NE(audio.Silent(), nullptr) << "the silent back end stays";
}

#endif
