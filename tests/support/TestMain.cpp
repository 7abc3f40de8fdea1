#include "engine/log/Log.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#ifdef KESTRUNE_SANITIZED
// The sanitizer runtime of this toolchain records dynamic thread-local blocks by watching
// __tls_get_addr; with the GL driver loaded it can record a bogus block, which the leak check's scan then
// reads at exit and crashes on, depending only on where things land in memory (a longer program path was
// enough). Unwatched, the blocks are still found: they are heap chunks that each thread's table of
// thread-local blocks points to.
constexpr const char* TlsWatchOff = "intercept_tls_get_addr=0";
extern "C" const char* __asan_default_options()
{
    return TlsWatchOff;
}
#endif

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
#ifdef KESTRUNE_SANITIZED
    // Mesa's threads, still winding down at exit, can crash the leak checker's thread stopper, here and
    // in the programs the tests start: the software rasteriser draws on the calling thread, and the
    // shader cache (whose writer thread is joined from an exit handler) is off.
    setenv("LP_NUM_THREADS", "0", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    // The programs the tests start take the same default, after whatever the caller asked for.
    const char* asked = std::getenv("ASAN_OPTIONS");
    const std::string options = asked && *asked ? std::string(TlsWatchOff) + ":" + asked : TlsWatchOff;
    setenv("ASAN_OPTIONS", options.c_str(), 1);
#endif
    // Tests read log lines through LogCapture; the console stays quiet unless asked for.
    const std::uint32_t quiet = Engine::Log::AddSink([](Engine::LogLevel, std::string_view) {});
    const int result = RUN_ALL_TESTS();
    Engine::Log::RemoveSink(quiet);
    return result;
}
