#pragma once
// Minimal field codecs; the scene-file loader brings the full set.

#include <nlohmann/json.hpp>

namespace Engine
{
class LoadContext;
class CloneMap;

template <class M, class Enable> struct FieldCodec
{
    static bool Read(const nlohmann::json& j, M& out, LoadContext&)
    {
        try
        {
            out = j.get<M>();
            return true;
        }
        catch (...)
        {
            return false;
        }
    }
    static nlohmann::json Write(const M& v) { return nlohmann::json(v); }
    static void Copy(const M& src, M& dst, const CloneMap&) { dst = src; }
};
} // namespace Engine
