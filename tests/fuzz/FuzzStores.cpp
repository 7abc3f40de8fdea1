// Any bytes as save.db and prefs.db: both stores open them (or move them aside), read keys, write a
// value, close and open again; a value written to a file must then read back.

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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::SilenceLog();
    const fs::path dir = Fuzz::ScratchFolder() / "data";
    std::error_code error;
    fs::remove_all(dir, error);
    fs::create_directories(dir, error);
    Fuzz::WriteFile(dir / Engine::SaveStore::FileName, data, size);
    Fuzz::WriteFile(dir / Engine::PreferenceStore::FileName, data, size);

    bool savedToFile = false;
    bool setToFile = false;
    {
        Engine::Storage storage;
        storage.Open(dir);
        ReadEveryKey(storage);
        savedToFile = storage.Saves().Save("FuzzWritten", 12345);
        setToFile = storage.Preferences().SetInt("FuzzWritten", 678);
        (void)storage.Saves().DeleteKey("x");
        storage.Saves().Close();
        storage.Preferences().Close();
    }
    Engine::Storage reopened;
    if (!reopened.Open(dir) && (savedToFile || setToFile))
        Fuzz::Fail("a store written to cannot be reopened");
    ReadEveryKey(reopened);
    if (savedToFile && reopened.Saves().Load("FuzzWritten", 0) != 12345) Fuzz::Fail("a saved value was lost");
    if (setToFile && reopened.Preferences().GetInt("FuzzWritten", 0) != 678)
        Fuzz::Fail("a preference set was lost");
    return 0;
}
