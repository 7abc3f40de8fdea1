#pragma once

#include "engine/pool/IPoolable.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <functional>
#include <string>
#include <vector>

namespace Testing
{
// A pooled component that writes "<object>.<call>" into one journal shared by every probe, for the
// lifecycle calls and the pool's calls it receives; hooks let a test act from inside the pool's calls.
// Registered as "PoolProbe", so templates and clones carry it.
class PoolProbe : public Engine::Component, public Engine::IPoolable
{
public:
    static std::vector<std::string>& Journal()
    {
        static std::vector<std::string> journal;
        return journal;
    }
    static std::vector<std::string> TakeJournal()
    {
        std::vector<std::string> out;
        out.swap(Journal());
        return out;
    }

    int spawns = 0;
    int despawns = 0;
    std::function<void(PoolProbe&)> onSpawned;

    void OnSpawned() override
    {
        ++spawns;
        Write("Spawned");
        if (auto hook = onSpawned) hook(*this);
    }
    void OnDespawned() override
    {
        ++despawns;
        Write("Despawned");
    }

protected:
    void OnCreate() override { Write("Create"); }
    void OnEnable() override { Write("Enable"); }
    void OnDisable() override { Write("Disable"); }

private:
    void Write(const char* call) { Journal().push_back(Owner().Name() + "." + call); }
};
} // namespace Testing
