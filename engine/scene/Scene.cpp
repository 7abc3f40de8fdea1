/*
 * Owns a scene's root objects and tells the lifecycle dispatch when they may have become active.
 * Objects enter through AdoptRoot, leave through ReleaseRoot with their ownership, and are
 * refreshed on entry just when the scene is live; otherwise GoLive refreshes the whole scene
 * later.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Lifecycle.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace Engine
{
Scene::Scene(std::string name, int buildIndex, bool live)
    : _name(std::move(name)), _buildIndex(buildIndex), _live(live)
{
}

Scene::~Scene()
{
    // Frees the roots last to first; the vector's own destructor promises no order.
    while (!_roots.empty())
        _roots.pop_back();
}

void Scene::GoLive()
{
    if (_live) return;
    // Set before the refresh, because objects count as active only in a live scene.
    _live = true;
    if (Runtime::HasCurrent()) Runtime::Current().Dispatch().RefreshScene(*this);
}

SceneObject& Scene::CreateObject(std::string name)
{
    auto object = std::make_unique<SceneObject>(std::move(name));
    SceneObject& ref = *object;
    AdoptRoot(std::move(object));
    return ref;
}

void Scene::AdoptRoot(std::unique_ptr<SceneObject> object)
{
    SceneObject& ref = *object;
    object->_parent = nullptr;
    object->_transform->_parent = nullptr;
    object->_scene = this;
    // An object's first placement is not counted as a hierarchy change; a later move is.
    if (object->_placed) ++SceneObject::s_hierarchyChanges;
    object->_placed = true;
    _roots.push_back(std::move(object));
    // Runs last, when the object is linked to the scene and listed among its roots.
    if (_live && Runtime::HasCurrent()) Runtime::Current().Dispatch().Refresh(ref);
}

std::unique_ptr<SceneObject> Scene::ReleaseRoot(SceneObject& object)
{
    auto it = std::find_if(_roots.begin(), _roots.end(), [&](const auto& p) { return p.get() == &object; });
    if (it == _roots.end()) return nullptr;
    std::unique_ptr<SceneObject> out = std::move(*it);
    _roots.erase(it);
    out->_scene = nullptr;
    return out;
}

SceneObject* Scene::Find(std::string_view path) const
{
    // "A/B/C" splits into "A" and "B/C". Root names may repeat: if one "A" has no "B/C", the
    // search goes on to the next "A".
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& root : _roots)
    {
        if (root->Name() != first) continue;
        if (slash == std::string_view::npos) return root.get();
        if (SceneObject* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}
} // namespace Engine
