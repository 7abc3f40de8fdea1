/*
 * Loads, activates and unloads scenes for one runtime. A queued load is built step by step in
 * StepLoads, while LoadSceneNow builds in a single call; both end in Activate, as do AddScene and
 * CreateScene. Activate makes the scene live and then announces it. Objects kept across loads move
 * to a separate live scene outside the list of loaded ones, so a Single load does not touch them.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Lifecycle.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"

#include <algorithm>

namespace Engine
{
SceneManager::SceneManager(Runtime& runtime)
    : _runtime(runtime), _kept(std::make_unique<Scene>("KeptAcrossLoads", -1, true))
{
}

SceneManager::~SceneManager()
{
    // The runtime's dispatch must still exist here, since the objects are destroyed through it.
    UnloadAll();
}

void SceneManager::SetSource(std::unique_ptr<SceneSource> source)
{
    _source = std::move(source);
}

int SceneManager::BuildIndexOf(std::string_view name) const
{
    if (!_source) return -1;
    const auto& list = _source->BuildList();
    // If a name is listed twice, the first entry wins.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == name) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode)
{
    auto op = std::make_shared<SceneLoadOperation>();
    op->_sceneName = std::string(name);
    op->_mode = mode;
    op->_buildIndex = BuildIndexOf(name);
    if (op->_buildIndex < 0)
    {
        Log::Error("Scene '" + std::string(name) +
                   "' couldn't be loaded because it is not in the build list");
        // A load that can't start still returns an operation, already done and never queued, so
        // callers need no null check.
        op->_done = true;
        return op;
    }
    op->_build = _source->Begin(op->_sceneName, op->_buildIndex);
    if (!op->_build)
    {
        op->_done = true;
        return op;
    }
    _loads.push_back(op);
    return op;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode)
{
    if (!_source || buildIndex < 0 || buildIndex >= static_cast<int>(_source->BuildList().size()))
    {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded because it is not in the build list");
        auto op = std::make_shared<SceneLoadOperation>();
        op->_buildIndex = buildIndex;
        op->_done = true;
        return op;
    }
    return LoadSceneAsync(_source->BuildList()[static_cast<std::size_t>(buildIndex)], mode);
}

bool SceneManager::LoadSceneNow(std::string_view name, LoadSceneMode mode)
{
    const int index = BuildIndexOf(name);
    if (index < 0)
    {
        Log::Error("Scene '" + std::string(name) +
                   "' couldn't be loaded because it is not in the build list");
        return false;
    }
    std::unique_ptr<SceneBuild> build = _source->Begin(std::string(name), index);
    if (!build) return false;
    // Blocks until the build reports 1 or fails. The queue is not consulted, so this scene becomes
    // live ahead of loads still waiting there.
    while (!build->Failed() && build->Step() < 1.0f)
    {
    }
    if (build->Failed()) return false;
    Activate(build->Take(), mode);
    return true;
}

void SceneManager::StepLoads()
{
    // Loads complete one after another, in the order they were asked for.
    if (_loads.empty()) return;
    // A copy of the pointer, not a reference into the list: it keeps the operation alive after the
    // erase below.
    std::shared_ptr<SceneLoadOperation> op = _loads.front();
    SceneBuild& build = *op->_build;
    if (op->_progress >= 0.9f)
    {
        // Built in an earlier frame: the progress showed 0.9 for at least one frame.
        _loads.erase(_loads.begin());
        // The operation has already left the queue, so a load requested while this scene activates
        // can't disturb it. The scene is taken out before the build that made it is freed.
        std::unique_ptr<Scene> scene = build.Take();
        op->_build.reset();
        if (scene)
        {
            Activate(std::move(scene), op->_mode);
            op->_succeeded = true;
        }
        op->_progress = 1.0f;
        op->_done = true;
        return;
    }
    const float p = build.Step();
    if (build.Failed())
    {
        // A failed build is removed, so the next load in the queue gets its turn on the next call.
        _loads.erase(_loads.begin());
        op->_build.reset();
        op->_done = true;
        return;
    }
    // Building fills the first 0.9 of the progress: a step result of 0.5 shows as 0.45, and 1
    // shows as 0.9, which makes the next call activate the scene.
    op->_progress = std::clamp(p, 0.0f, 1.0f) * 0.9f;
}

Scene& SceneManager::AddScene(std::unique_ptr<Scene> scene, LoadSceneMode mode)
{
    Scene& ref = *scene;
    Activate(std::move(scene), mode);
    return ref;
}

Scene& SceneManager::CreateScene(std::string name)
{
    // Starts out not live so that Activate's GoLive does the switch; the loaded event fires for
    // this empty scene too.
    return AddScene(std::make_unique<Scene>(std::move(name), -1, false), LoadSceneMode::Additive);
}

void SceneManager::Unload(Scene& scene)
{
    Lifecycle& lifecycle = _runtime.Dispatch();
    // Roots are read anew each round and taken from the back; the loop ends only because
    // DestroyNow removes the object from the scene.
    while (!scene.Roots().empty())
        lifecycle.DestroyNow(*scene.Roots().back());
    // Cleared before the scene is freed, so that no dangling pointer is left. The erase below
    // frees it, and the caller's reference is invalid from then on.
    if (_active == &scene) _active = nullptr;
    std::erase_if(_scenes, [&](const auto& s) { return s.get() == &scene; });
}

void SceneManager::Activate(std::unique_ptr<Scene> scene, LoadSceneMode mode)
{
    // Old scenes go before the new one joins the list, or it would be unloaded with them.
    if (mode == LoadSceneMode::Single)
        while (!_scenes.empty())
            Unload(*_scenes.back());
    Scene& ref = *scene;
    _scenes.push_back(std::move(scene));
    // Chosen before GoLive, so creation and enable calls already see the new active scene. An
    // Additive load takes the role only when there is none, for example after the active scene was
    // unloaded.
    if (mode == LoadSceneMode::Single || !_active) _active = &ref;
    ref.GoLive();
    OnSceneLoaded.Invoke(ref, mode);
}

Scene* SceneManager::ActiveScene() const
{
    if (_active) return _active;
    // With no active scene set, the one loaded longest ago stands in.
    return _scenes.empty() ? nullptr : _scenes.front().get();
}

Scene* SceneManager::FindScene(std::string_view name) const
{
    for (const auto& s : _scenes)
        if (s->Name() == name) return s.get();
    return nullptr;
}

void SceneManager::KeepAcrossLoads(SceneObject& object)
{
    if (object.Parent())
    {
        Log::Warning("Only root objects can be kept across scene loads: '" + object.Name() + "'");
        return;
    }
    Scene* from = object.GetScene();
    // An object that is already kept stays where it is, so repeated calls do nothing.
    if (!from || from == _kept.get()) return;
    std::unique_ptr<SceneObject> root = from->ReleaseRoot(object);
    if (!root) return;
    // The kept scene is live, so an active object stays active: no disable/enable round trip.
    _kept->AdoptRoot(std::move(root));
}

SceneObject* SceneManager::FindObject(std::string_view path) const
{
    // Loaded scenes are searched in load order, and the kept objects last, so a loaded object
    // hides a kept one with the same path.
    for (const auto& s : _scenes)
        if (SceneObject* o = s->Find(path)) return o;
    return _kept->Find(path);
}

void SceneManager::UnloadAll()
{
    _loads.clear();
    while (!_scenes.empty())
        Unload(*_scenes.back());
    if (_kept)
    {
        // Only the kept objects are destroyed; the kept scene itself stays, ready to adopt more.
        Lifecycle& lifecycle = _runtime.Dispatch();
        while (!_kept->Roots().empty())
            lifecycle.DestroyNow(*_kept->Roots().back());
    }
}
} // namespace Engine
