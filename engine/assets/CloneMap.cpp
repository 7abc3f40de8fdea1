#include "engine/assets/CloneMap.h"

#include <algorithm>
#include <functional>

namespace Engine
{
namespace
{
// A lambda, not a function pointer, so the sort inlines the comparison.
constexpr auto SourceLess = [](const std::pair<const EngineObject*, EngineObject*>& a,
                               const std::pair<const EngineObject*, EngineObject*>& b)
{ return std::less<const EngineObject*>()(a.first, b.first); };
} // namespace

void CloneMap::Add(const EngineObject& source, EngineObject& copy)
{
    _pairs.emplace_back(&source, &copy);
    _sealed = false;
}

void CloneMap::Seal()
{
    std::sort(_pairs.begin(), _pairs.end(), SourceLess);
    _sealed = true;
}

EngineObject* CloneMap::Find(const EngineObject* source) const
{
    if (!source) return nullptr;
    if (!_sealed)
    {
        // Not sealed yet: a plain scan keeps lookups correct, if slower.
        for (const auto& pair : _pairs)
            if (pair.first == source) return pair.second;
        return nullptr;
    }
    const std::pair<const EngineObject*, EngineObject*> key{source, nullptr};
    auto it = std::lower_bound(_pairs.begin(), _pairs.end(), key, SourceLess);
    return it != _pairs.end() && it->first == source ? it->second : nullptr;
}

void CloneMap::Clear()
{
    _pairs.clear();
    _sealed = true;
}
} // namespace Engine
