// Any bytes as save.db and prefs.db: both stores open them (or move them aside), read keys, write a
// value, close and open again. In a fresh writable folder every store must reach its file: either the
// bytes were usable, or they were moved aside with a warning and a fresh file made. A store that stays
// in memory would lose every save of every run; a value written must read back after reopening.

#include "engine/storage/PreferenceStore.h"
#include "engine/storage/SaveStore.h"
#include "engine/storage/Storage.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <system_error>

namespace
{
namespace fs = std::filesystem;

// Keys of every type a store file of the game holds, and a few that no file does.
constexpr const char* kKeys[] = {
    "CurrentLevelKey", "SaveItemKeyBoolMusic", "SaveItemKeyFloatVolume", "StarsLevel 1", "", "x", "entries"};

void ReadEveryKey(Engine::Storage& storage)
{
    for (const char* key : kKeys)
    {
        (void)storage.Saves().Load(key, 1);
        (void)storage.Saves().Load(key, true);
        (void)storage.Saves().Load(key, 0.5f);
        (void)storage.Saves().HasKey(key);
        (void)storage.Preferences().GetInt(key, 1);
    }
}
} // namespace

// True when `file` was moved aside to "<file>.corrupt-1".
static bool MovedAside(const fs::path& file)
{
    std::error_code error;
    return fs::exists(fs::path(file.string() + ".corrupt-1"), error);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    int& movedAsideWarnings = Fuzz::MovedAsideWarnings();
    Fuzz::SilenceLog();
    const fs::path dir = Fuzz::ScratchFolder() / "data";
    std::error_code error;
    fs::remove_all(dir, error);
    fs::create_directories(dir, error);
    Fuzz::WriteFile(dir / Engine::SaveStore::FileName, data, size);
    Fuzz::WriteFile(dir / Engine::PreferenceStore::FileName, data, size);

    {
        movedAsideWarnings = 0;
        Engine::Storage storage;
        storage.Open(dir);
        if (!storage.Saves().IsPersistent() || !storage.Preferences().IsPersistent())
            Fuzz::Fail("a store in a writable folder keeps its values in memory");
        const int asideFiles = (MovedAside(dir / Engine::SaveStore::FileName) ? 1 : 0) +
                               (MovedAside(dir / Engine::PreferenceStore::FileName) ? 1 : 0);
        if (asideFiles != movedAsideWarnings) Fuzz::Fail("a file was moved aside without its warning");
        ReadEveryKey(storage);
        if (!storage.Saves().Save("FuzzWritten", 12345)) Fuzz::Fail("a save to a usable store failed");
        if (!storage.Preferences().SetInt("FuzzWritten", 678))
            Fuzz::Fail("a preference to a usable store failed");
        (void)storage.Saves().DeleteKey("x");
        storage.Saves().Close();
        storage.Preferences().Close();
    }
    movedAsideWarnings = 0;
    Engine::Storage reopened;
    if (!reopened.Open(dir)) Fuzz::Fail("a store written to cannot be reopened");
    if (movedAsideWarnings > 0) Fuzz::Fail("a store this build wrote is moved aside when it opens again");
    ReadEveryKey(reopened);
    if (reopened.Saves().Load("FuzzWritten", 0) != 12345) Fuzz::Fail("a saved value was lost");
    if (reopened.Preferences().GetInt("FuzzWritten", 0) != 678) Fuzz::Fail("a preference set was lost");
    return 0;
}
