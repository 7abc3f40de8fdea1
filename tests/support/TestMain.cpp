#include "engine/log/Log.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Tests read log lines through LogCapture; the console stays quiet unless asked for.
    const std::uint32_t quiet = Engine::Log::AddSink([](Engine::LogLevel, std::string_view) {});
    const int result = RUN_ALL_TESTS();
    Engine::Log::RemoveSink(quiet);
    return result;
}
