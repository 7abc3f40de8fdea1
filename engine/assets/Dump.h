#pragma once

#include <nlohmann/json_fwd.hpp>

namespace Engine
{
class Asset;
class SceneObject;

// A readable picture of an object and its subtree, for tests and the command's dump:
// {"name", "active" (its own flag), "position" (world [x, y, z]),
//  "components": [{"type": "Wallet", "fields": {...}}], "children": [...]}.
// Every registered field of every registered component is listed (by name: JSON objects keep their
// keys sorted), components in attachment order; the Transform and components of unregistered
// types are left out.
nlohmann::json DumpObject(const SceneObject& object);
// {"type", "name", "path", "fields": {...}}.
nlohmann::json DumpAsset(const Asset& asset);
} // namespace Engine
