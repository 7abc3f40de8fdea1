/*
 * Builds warning texts for the stores and returns them without logging; Mismatch assembles its
 * line from Quoted and TypeWithArticle.
 */
#include "engine/storage/StoreText.h"

#include "engine/log/Log.h"

namespace Engine::StoreText
{
const char* TypeWithArticle(StoreValueType type)
{
    // Whatever is neither Int nor Bool falls through to "a float", so a new enumerator needs its
    // own branch.
    return type == StoreValueType::Int ? "an int" : (type == StoreValueType::Bool ? "a bool" : "a float");
}

std::string Quoted(std::string_view key)
{
    return "\"" + Log::EscapeControl(key) + "\"";
}

std::string Mismatch(std::string_view label, std::string_view key, StoreValueType held, StoreValueType asked)
{
    // The label is copied into a std::string first because a string_view cannot be joined to a
    // literal with +.
    return std::string(label) + ": key " + Quoted(key) + " holds " + TypeWithArticle(held) + ", not " +
           TypeWithArticle(asked) + "; the caller's default is used";
}

std::string NoDataFolder(std::string_view label)
{
    return std::string(label) +
           ": no data folder is known (neither XDG_DATA_HOME nor a home folder is set, and no --data-dir was "
           "given): " +
           KeptInMemory;
}
} // namespace Engine::StoreText
