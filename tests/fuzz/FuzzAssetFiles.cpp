// Any bytes as a scene file, a template file and a data-asset file, read from disk beside the game's
// own assets and the engine's test fixtures (so the files they name are found), built, then freed.

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/JsonSceneBuild.h"
#include "engine/assets/Template.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Scene.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <system_error>

namespace
{
namespace fs = std::filesystem;

// Links every file below `source` into `target`, making real folders, so that two trees merge and
// fuzzed files can be written beside the linked ones without touching the source tree.
void LinkTree(const fs::path& source, const fs::path& target)
{
    std::error_code error;
    fs::create_directories(target, error);
    for (const fs::directory_entry& entry : fs::directory_iterator(source, error))
    {
        const fs::path to = target / entry.path().filename();
        if (entry.is_directory(error))
            LinkTree(entry.path(), to);
        else if (!fs::exists(fs::symlink_status(to, error)))
            fs::create_symlink(entry.path(), to, error);
    }
}

// The game's assets merged with the engine's test fixtures (whose files name the test types linked
// in here, with a field of every kind the loader decodes).
const fs::path& AssetRoot()
{
    static const fs::path root = []
    {
        const fs::path mirror = Fuzz::ScratchFolder() / "assets";
        LinkTree(KESTRUNE_ASSETS_DIR, mirror);
        LinkTree(KESTRUNE_FIXTURE_ASSETS_DIR, mirror);
        return mirror;
    }();
    return root;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::SilenceLog();
    const fs::path& root = AssetRoot();
    Fuzz::WriteFile(root / "scenes" / "Fuzzed.json", data, size);
    Fuzz::WriteFile(root / "templates" / "Fuzzed.json", data, size);
    Fuzz::WriteFile(root / "data" / "Fuzzed.json", data, size);

    Engine::Runtime runtime;
    Engine::AssetDatabase& assets = runtime.Service<Engine::AssetDatabase>();
    assets.SetRoot(root.string());
    {
        Engine::JsonSceneBuild build(assets, "Fuzzed", -1);
        // A build advances every step; one that neither ends nor fails is a fault of its own.
        int steps = 0;
        while (!build.Failed() && build.Step() < 1.0f)
            if (++steps > 100000) Fuzz::Fail("the scene build never ends");
        std::unique_ptr<Engine::Scene> scene = build.Take();
        if (build.Failed() == (scene != nullptr)) Fuzz::Fail("a build either fails or gives a scene");
    }
    Engine::Template loaded;
    assets.LoadTemplate("templates/Fuzzed.json", loaded);
    assets.LoadAsset("data/Fuzzed.json");
    return 0;
}
