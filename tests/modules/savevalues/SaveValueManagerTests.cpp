/*
 * Checks that the settings manager sets up and saves exactly the values in its list. The manager
 * passes Setup and Save on to bool, float and int values, which load themselves from the store
 * under keys built from their kind and identifier and announce the result. Listeners must
 * therefore be attached before Setup to see the first values. One value is kept out of the list to
 * show that the manager leaves it alone.
 */
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "modules/savevalues/SaveValueBool.h"
#include "modules/savevalues/SaveValueFloat.h"
#include "modules/savevalues/SaveValueInt.h"
#include "modules/savevalues/SaveValueManager.h"
#include "tests/modules/shared/ModulesTestSupport.h"

#include <gtest/gtest.h>

using namespace Loomwork::Modules::SaveValueSystem;
using ModulesTest::Journal;

namespace
{
// The setting assets of one run.
struct Settings
{
    Settings()
    {
        music.itemID = "Music";
        volume.itemID = "Volume";
        // These start values differ from what the types use by default, so a loaded default is
        // told apart from one set here.
        volume.initValue = 0.8f;
        level.itemID = "Level";
        level.startValue = 2;
        unlisted.itemID = "Unlisted";
    }
    SaveValueBool music;
    SaveValueFloat volume;
    SaveValueInt level;
    SaveValueBool unlisted;
};

SaveValueManager& AddManager(ModulesTest::GameRun& run, Settings& settings)
{
    auto& manager = run.scene.CreateObject("Settings").AddComponent<SaveValueManager>();
    // The list order is the order of setup. `unlisted` is left out on purpose, and Setup stays
    // with the caller.
    manager.saveValues = {&settings.music, &settings.volume, &settings.level};
    return manager;
}
} // namespace

TEST(SaveValueManager, SetsUpListedValuesInOrderAndNeverTheOthers)
{
    ModulesTest::GameRun run;
    run.Saves().Save("SaveItemKeyBoolUnlisted", false);
    Settings settings;
    Journal journal;
    ModulesTest::Record(settings.music.OnValueChanged, journal, "music");
    ModulesTest::Record(settings.volume.OnValueChanged, journal, "volume");
    ModulesTest::Record(settings.level.OnValueChanged, journal, "level");
    ModulesTest::Record(settings.unlisted.OnValueChanged, journal, "unlisted");
    SaveValueManager& manager = AddManager(run, settings);
    manager.Setup(ModulesTest::Manager());
    EXPECT_EQ(journal, (Journal{"music true", "volume 0.8", "level 2"}));
    // Never loaded: the in-memory default, not the stored false.
    EXPECT_FALSE(settings.unlisted.CurrentValue());
    settings.unlisted.SetValue(true);
    manager.Save();
    // The fallback is true, so false means that the stored value is untouched: the manager did not
    // save the new true.
    EXPECT_FALSE(run.Saves().Load("SaveItemKeyBoolUnlisted", true));
}

TEST(SaveValueManager, EmptyEntriesAreWarnedAboutAndSkipped)
{
    ModulesTest::GameRun run;
    Engine::LogCapture log;
    Settings settings;
    SaveValueManager& manager = AddManager(run, settings);
    // The list becomes music, empty, volume, level. The warning names index 1, and the last entry
    // must still be set up and saved, so the gap does not end the loop.
    manager.saveValues.insert(manager.saveValues.begin() + 1, nullptr);
    manager.Setup(ModulesTest::Manager());
    EXPECT_TRUE(log.Contains("saveValues entry 1 is empty", Engine::LogLevel::Warning));
    settings.level.SetValue(4);
    manager.Save();
    EXPECT_EQ(run.Saves().Load("SaveItemKeyIntLevel", -1), 4);
}

// Values set in one run are the values of the next; values not set since loading are not written.
TEST(SaveValuesPersistence, ChangedSettingsSurviveIntoTheNextRun)
{
    ModulesTest::TempFolder folder;
    {
        ModulesTest::GameRun run(folder.Path());
        ASSERT_TRUE(run.IsPersistent());
        Settings settings;
        SaveValueManager& manager = AddManager(run, settings);
        manager.Setup(ModulesTest::Manager());
        // The toggle turns the initial true into false. The level is not set, so its key must stay
        // absent.
        settings.music.Toggle();
        settings.volume.SetValue(0.25f);
        manager.Save();
        EXPECT_FALSE(run.Saves().HasKey("SaveItemKeyIntLevel"));
    }
    {
        ModulesTest::GameRun run(folder.Path());
        Settings settings;
        SaveValueManager& manager = AddManager(run, settings);
        manager.Setup(ModulesTest::Manager());
        EXPECT_FALSE(settings.music.CurrentValue());
        EXPECT_EQ(settings.volume.CurrentValue(), 0.25f);
        // With no key stored, the level comes from its start value again. Loading does not count
        // as a change, so the save below writes nothing for it.
        EXPECT_EQ(settings.level.CurrentValue(), 2);
        manager.Save();
        EXPECT_FALSE(run.Saves().HasKey("SaveItemKeyIntLevel"));
    }
}
