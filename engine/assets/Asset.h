#pragma once

#include "engine/core/EngineObject.h"

#include <string>
#include <string_view>

namespace Engine
{
// A data asset: a value object loaded from a JSON file under assets/, living for the whole run.
// Name() is the file's stem ("Money" for data/wallets/Money.json); Path() is relative to assets/.
class Asset : public EngineObject
{
public:
    const std::string& Name() const { return _name; }
    const std::string& Path() const { return _path; }
    virtual std::string_view TypeName() const;
    // Called once after every field was read from the file.
    virtual void OnLoaded() {}

private:
    friend class AssetDatabase;
    std::string _name;
    std::string _path;
};
} // namespace Engine
