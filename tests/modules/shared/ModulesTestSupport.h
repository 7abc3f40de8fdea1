#pragma once
// Shared set-up of the progress-module suites: a temporary data folder, one game run over it (a
// runtime whose save store is a real file there), and the framework-manager argument of Setup.

#include "core/LoomworkManager.h"
#include "engine/core/Event.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Storage.h"
#include "modules/shared/ModifyOperation.h"

#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace ModulesTest
{
using TempFolder = Testing::TempFolder;

// One run of the game: its own runtime, a live scene, and the save store opened in `dataDir` (kept
// in memory when `dataDir` is empty). Ending the run closes the store, as quitting the game does.
class GameRun
{
public:
    explicit GameRun(const std::filesystem::path& dataDir = {})
    {
        if (!dataDir.empty()) _persistent = runtime.Service<Engine::Storage>().Open(dataDir);
    }

    Engine::SaveStore& Saves() { return runtime.Service<Engine::Storage>().Saves(); }
    // False when a data folder was asked for and the store could not reach its file.
    bool IsPersistent() const { return _persistent; }

    Engine::Runtime runtime;
    Engine::Scene& scene = runtime.Scenes().CreateScene("Services");

private:
    bool _persistent = false;
};

// The argument Setup takes. No service reads it, so one detached instance serves every test.
inline Loomwork::Core::LoomworkManager& Manager()
{
    static Loomwork::Core::LoomworkManager manager;
    return manager;
}

// Appends `label` + " " + the payload (formatted by `format`) to `journal` at every invoke.
template <class Payload, class Format>
void Record(Engine::Event<Payload>& event, std::vector<std::string>& journal, std::string label,
            Format format)
{
    event.Subscribe([&journal, label = std::move(label), format](Payload value)
                    { journal.push_back(label + " " + format(value)); });
}

// The same for int, bool and float payloads ("true", "0.5", "12").
template <class Payload>
void Record(Engine::Event<Payload>& event, std::vector<std::string>& journal, std::string label)
{
    Record(event, journal, std::move(label), [](Payload value) { return fmt::format("{}", value); });
}

inline const char* Name(Loomwork::Modules::Shared::ModifyOperation operation)
{
    switch (operation)
    {
    case Loomwork::Modules::Shared::ModifyOperation::Add:
        return "Add";
    case Loomwork::Modules::Shared::ModifyOperation::Remove:
        return "Remove";
    case Loomwork::Modules::Shared::ModifyOperation::Reset:
        return "Reset";
    }
    return "?";
}

using Journal = std::vector<std::string>;

// Names the instances of a table of cases after their `name` member.
struct CaseName
{
    template <class Case> std::string operator()(const testing::TestParamInfo<Case>& p) const
    {
        return p.param.name;
    }
};
} // namespace ModulesTest
