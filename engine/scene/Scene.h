#pragma once

#include "engine/scene/SceneObject.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
// A loaded scene: a name, a build index (-1 when not from the build list) and its root objects.
// Only a live scene's objects are active in the hierarchy; a scene being built, and the store of
// templates, hold their objects inactive.
class Scene
{
public:
    Scene(std::string name, int buildIndex, bool live);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    int BuildIndex() const { return _buildIndex; }
    bool IsLive() const { return _live; }
    // Makes the scene live: its objects become active in the hierarchy (creation and enable calls).
    void GoLive();

    SceneObject& CreateObject(std::string name);
    // Takes a root object from elsewhere (SetParent(nullptr), keeping objects alive across loads).
    void AdoptRoot(std::unique_ptr<SceneObject> object);
    std::unique_ptr<SceneObject> ReleaseRoot(SceneObject& object);
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return _roots; }
    // "Root/child/grandchild"; null when absent.
    SceneObject* Find(std::string_view path) const;

private:
    friend class SceneObject;
    friend class Lifecycle;

    std::string _name;
    int _buildIndex;
    bool _live;
    std::vector<std::unique_ptr<SceneObject>> _roots;
};
} // namespace Engine
