#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Scene.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
class Runtime;

enum class LoadSceneMode
{
    Single,
    Additive
};

// Builds one scene over several frames (the scene-file loader implements it).
class SceneBuild
{
public:
    virtual ~SceneBuild() = default;
    // Does a slice of the work; returns the build progress in [0, 1]. 1 means Take() is ready.
    virtual float Step() = 0;
    // True when the build failed (the reason was logged); the load then ends without a scene.
    virtual bool Failed() const = 0;
    // The finished scene, its objects not yet live.
    virtual std::unique_ptr<Scene> Take() = 0;
};

// Where scenes come from: the build list and a builder per scene.
class SceneSource
{
public:
    virtual ~SceneSource() = default;
    virtual const std::vector<std::string>& BuildList() const = 0;
    virtual std::unique_ptr<SceneBuild> Begin(const std::string& sceneName, int buildIndex) = 0;
};

// A scene load in flight. Progress goes up to 0.9 while the scene is built and stays there until the
// scene is activated; then it is 1 and IsDone() is true.
class SceneLoadOperation
{
public:
    float Progress() const { return _progress; }
    bool IsDone() const { return _done; }
    // False when the scene did not exist or failed to build (IsDone() is then true as well).
    bool Succeeded() const { return _succeeded; }
    const std::string& SceneName() const { return _sceneName; }

private:
    friend class SceneManager;
    std::string _sceneName;
    int _buildIndex = -1;
    LoadSceneMode _mode = LoadSceneMode::Single;
    std::unique_ptr<SceneBuild> _build;
    float _progress = 0.0f;
    bool _done = false;
    bool _succeeded = false;
};

// The loaded scenes, scene loading, and objects kept alive across loads.
class SceneManager
{
public:
    explicit SceneManager(Runtime& runtime);
    ~SceneManager();

    void SetSource(std::unique_ptr<SceneSource> source);
    SceneSource* Source() const { return _source.get(); }

    // Starts loading; the scene is built over the following frames and activated when done.
    // An unknown name or index logs an error and returns an operation that is done and failed.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name,
                                                       LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex,
                                                       LoadSceneMode mode = LoadSceneMode::Single);
    // Loads and activates at once (tests and the first scene of a run).
    bool LoadSceneNow(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Makes a live scene from a scene built elsewhere (tests).
    Scene& AddScene(std::unique_ptr<Scene> scene, LoadSceneMode mode = LoadSceneMode::Additive);
    // A new empty live scene (tests).
    Scene& CreateScene(std::string name);

    // The active scene: the last one loaded in Single mode (or the first live scene).
    Scene* ActiveScene() const;
    const std::vector<std::unique_ptr<Scene>>& LoadedScenes() const { return _scenes; }
    Scene* FindScene(std::string_view name) const;
    int BuildIndexOf(std::string_view name) const;

    // Moves a root object into the scene that survives scene loads.
    void KeepAcrossLoads(SceneObject& object);
    Scene& KeptScene() { return *_kept; }
    // Finds "Root/child" in every live scene, the kept one last.
    SceneObject* FindObject(std::string_view path) const;
    // Every component of type T on active objects of the live scenes, in hierarchy order.
    template <class T> void FindAll(std::vector<T*>& out) const
    {
        for (const auto& s : _scenes)
            for (const auto& root : s->Roots())
                root->GetComponentsInChildren(out, false);
        for (const auto& root : _kept->Roots())
            root->GetComponentsInChildren(out, false);
    }
    template <class T> T* FindFirst() const
    {
        std::vector<T*> all;
        FindAll(all);
        return all.empty() ? nullptr : all.front();
    }

    // Raised after a scene became live, with the scene and the load mode.
    Event<Scene&, LoadSceneMode> OnSceneLoaded;

    // Advances the loads in flight (called once a frame by the runtime).
    void StepLoads();
    bool IsLoading() const { return !_loads.empty(); }
    // Frees every scene (the runtime's end).
    void UnloadAll();

private:
    void Activate(std::unique_ptr<Scene> scene, LoadSceneMode mode);
    void Unload(Scene& scene);

    Runtime& _runtime;
    std::unique_ptr<SceneSource> _source;
    std::vector<std::unique_ptr<Scene>> _scenes;
    std::unique_ptr<Scene> _kept;
    Scene* _active = nullptr;
    std::vector<std::shared_ptr<SceneLoadOperation>> _loads;
};
} // namespace Engine
