#include "engine/log/Log.h"

#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
#ifdef KESTRUNE_SANITIZED
    // Mesa's software rasteriser draws on the calling thread here and in the programs the tests start:
    // its worker threads, still winding down at exit, can crash the leak checker's thread stopper.
    setenv("LP_NUM_THREADS", "0", 0);
#endif
    // Tests read log lines through LogCapture; the console stays quiet unless asked for.
    const std::uint32_t quiet = Engine::Log::AddSink([](Engine::LogLevel, std::string_view) {});
    const int result = RUN_ALL_TESTS();
    Engine::Log::RemoveSink(quiet);
    return result;
}
