#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace Engine
{
class EngineObject;

// Which copy each object, transform and component of a cloned hierarchy became. Field copies use it
// to point references into the source hierarchy at the copy; references elsewhere stay as they are.
class CloneMap
{
public:
    void Reserve(std::size_t count) { _pairs.reserve(count); }
    void Add(const EngineObject& source, EngineObject& copy);
    // Makes the added pairs searchable; call once after the last Add.
    void Seal();
    // The copy of `source`, or null when `source` is not part of the cloned hierarchy.
    EngineObject* Find(const EngineObject* source) const;
    // The copy when `source` was cloned (and is a T), otherwise `source` itself.
    template <class T> T* Remap(T* source) const
    {
        if (!source) return nullptr;
        if (EngineObject* copy = Find(source)) return dynamic_cast<T*>(copy);
        return source;
    }
    std::size_t Size() const { return _pairs.size(); }
    // Forgets every pair but keeps the storage (the cloner reuses one map).
    void Clear();

private:
    std::vector<std::pair<const EngineObject*, EngineObject*>> _pairs;
    bool _sealed = true;
};
} // namespace Engine
