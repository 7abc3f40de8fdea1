// Any bytes as the browser build's flat store file: it opens them (or moves them aside), reads keys,
// writes a value, closes and opens again. In a fresh writable folder the store must reach its file;
// a file moved aside says so; what it read it writes back whole (entries it cannot read included), so
// the reopened store holds the same entries plus the one written, and that value reads back.

#include "engine/storage/FlatStoreFile.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <system_error>

namespace
{
namespace fs = std::filesystem;
using Engine::StoreValueType;

constexpr const char* kKeys[] = {"CurrentLevelKey", "SaveItemKeyBoolMusic", "", "x", "KSTR"};

void ReadEveryKey(const Engine::FlatStoreFile& store)
{
    std::int64_t payload = 0;
    for (const char* key : kKeys)
        for (const StoreValueType type : {StoreValueType::Int, StoreValueType::Bool, StoreValueType::Float})
            (void)store.TryRead(key, type, payload);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    int& movedAsideWarnings = Fuzz::MovedAsideWarnings();
    Fuzz::SilenceLog();
    const fs::path dir = Fuzz::ScratchFolder() / "flat";
    std::error_code error;
    fs::remove_all(dir, error);
    fs::create_directories(dir, error);
    Fuzz::WriteFile(dir / "save.db", data, size);

    std::size_t count = 0;
    {
        movedAsideWarnings = 0;
        Engine::FlatStoreFile store("Save store");
        if (!store.Open(dir, "save.db"))
            Fuzz::Fail("a store in a writable folder keeps its values in memory");
        const bool aside = fs::exists(dir / "save.db.corrupt-1", error);
        if (aside != (movedAsideWarnings == 1)) Fuzz::Fail("a file was moved aside without its warning");
        ReadEveryKey(store);
        if (!store.Write("FuzzWritten", StoreValueType::Int, 12345))
            Fuzz::Fail("a save to a usable store failed");
        (void)store.Remove("x");
        count = store.Count();
    }
    movedAsideWarnings = 0;
    Engine::FlatStoreFile reopened("Save store");
    if (!reopened.Open(dir, "save.db")) Fuzz::Fail("a store written to cannot be reopened");
    if (movedAsideWarnings > 0) Fuzz::Fail("a store this build wrote is moved aside when it opens again");
    ReadEveryKey(reopened);
    if (reopened.Count() != count) Fuzz::Fail("an entry was lost or made up by a commit");
    std::int64_t payload = 0;
    if (!reopened.TryRead("FuzzWritten", StoreValueType::Int, payload) || payload != 12345)
        Fuzz::Fail("a saved value was lost");
    return 0;
}
