#pragma once

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"

#include <string>
#include <string_view>

namespace Engine
{
// Built-in resources: data assets loaded by name from resources/<Name>.json below the assets root,
// through the current runtime's AssetDatabase (cached there for the run).
class Resources
{
public:
    // Null, with an error line, when the resource is missing, malformed or of another type.
    template <class T> static T* Load(std::string_view name)
    {
        if (!Runtime::HasCurrent())
        {
            Log::Error("Resources::Load: no runtime to load '" + std::string(name) + "' with");
            return nullptr;
        }
        return Runtime::Current().Service<AssetDatabase>().Load<T>(PathOf(name));
    }
    // "resources/<name>.json".
    static std::string PathOf(std::string_view name) { return "resources/" + std::string(name) + ".json"; }
};
} // namespace Engine
