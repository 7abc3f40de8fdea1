// Any bytes as a scenario file: read as JSON Lines steps, or refused with a "FILE:LINE: why" error.

#include "app/Scenario.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path file = Fuzz::ScratchFolder() / "fuzzed.jsonl";
    Fuzz::WriteFile(file, data, size);
    std::string error;
    const auto scenario = Kestrune::App::ReadScenario(file.string(), error);
    if (!scenario && !error.starts_with(file.string() + ":")) Fuzz::Fail("a refused scenario must say where");
    if (scenario)
        for (const auto& step : scenario->steps)
            if (step.kind.empty() || step.line <= 0 || !step.args.is_object())
                Fuzz::Fail("a step read without its kind, line or object");
    return 0;
}
