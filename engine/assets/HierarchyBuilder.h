#pragma once

#include "engine/assets/Template.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstddef>
#include <limits>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
class AssetDatabase;
class LoadContext;
class Scene;
class SceneObject;

// Builds the objects that a scene or template file describes, in three stages: Plan checks the object
// entries and loads the templates they place; Create makes the objects (a slice at a time if wanted);
// ResolveReferences binds the references between them. Errors go to the LoadContext; the caller
// throws the objects away when there were any. The JSON must outlive the builder.
class HierarchyBuilder
{
public:
    // Most objects one file may build, placed templates counted with all their objects.
    static constexpr std::size_t MaximumObjects = 100000;

    HierarchyBuilder(AssetDatabase& assets, LoadContext& context, Scene& scene);

    // Plans the array of root objects at the context's current place.
    bool PlanList(const nlohmann::json& objects);
    // Plans one root object at the context's current place.
    bool PlanOne(const nlohmann::json& object);

    // Creates the next planned entries until at least `budget` objects were made (a placed template
    // counts its objects) or none remain. False when an error was found in this slice.
    bool CreateSome(std::size_t budget);
    bool CreateAll() { return CreateSome(std::numeric_limits<std::size_t>::max()); }
    bool IsCreated() const { return _next == _items.size(); }
    bool ResolveReferences();

    std::size_t PlannedObjects() const { return _planned; }
    std::size_t CreatedObjects() const { return _created; }
    // The root objects made so far, in file order.
    const std::vector<SceneObject*>& Roots() const { return _roots; }

private:
    static constexpr std::size_t NoParent = std::numeric_limits<std::size_t>::max();

    struct Item
    {
        const nlohmann::json* node = nullptr;
        std::string place;
        std::size_t parent = NoParent;
        Template placed; // set for a template placement
        std::size_t weight = 1;
        std::string name;
        std::string id;
        std::string tag;
        int layer = 0;
        bool hasName = false;
        bool hasActive = false;
        bool active = true;
        bool hasPosition = false;
        bool hasRotation = false;
        bool hasScale = false;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale = Vector3::One();
        SceneObject* made = nullptr;
    };

    bool PlanObject(const nlohmann::json& node, std::size_t parent);
    bool PlanPlacement(const nlohmann::json& node, Item& item);
    bool PlanPlain(const nlohmann::json& node, Item& item);
    bool PlanTransform(const nlohmann::json& node, Item& item);
    bool PlanComponents(const nlohmann::json& node);
    bool CreateItem(Item& item);
    SceneObject* FindPath(std::string_view path) const;

    AssetDatabase& _assets;
    LoadContext& _context;
    Scene& _scene;
    std::vector<Item> _items;
    std::size_t _next = 0;
    std::size_t _planned = 0;
    std::size_t _created = 0;
    std::vector<SceneObject*> _roots;
};
} // namespace Engine
