#include "engine/log/Log.h"

#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
#ifdef KESTRUNE_SANITIZED
    // Mesa's threads, still winding down at exit, can crash the leak checker's thread stopper, here and
    // in the programs the tests start: the software rasteriser draws on the calling thread, and the
    // shader cache (whose writer thread is joined from an exit handler) is off.
    setenv("LP_NUM_THREADS", "0", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
#endif
    // Tests read log lines through LogCapture; the console stays quiet unless asked for.
    const std::uint32_t quiet = Engine::Log::AddSink([](Engine::LogLevel, std::string_view) {});
    const int result = RUN_ALL_TESTS();
    Engine::Log::RemoveSink(quiet);
    return result;
}
