/*
 * Starts the framework when its component is created, then turns engine callbacks into service
 * calls and action events. Creation claims the shared instance, copies the registered fields into
 * the clock and the static switches, and gathers the services into two lists that saving and the
 * accessors walk later. The frame and scene-loaded callbacks read the static switches, not the
 * fields. Focus loss and quit share one Save path.
 */
#include "core/LoomworkManager.h"

#include "core/GameStateEvent.h"
#include "core/ISetup.h"
#include "core/LoomworkSettings.h"
#include "core/LoomworkTimeManager.h"
#include "core/scenes/SceneLoader.h"
#include "engine/app/Application.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/log/Refusal.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/Storage.h"

#include <fmt/format.h>

namespace Loomwork::Core
{
namespace
{
// The strings are the names the fields are registered under, so renaming a C++ member does not
// rename its field.
const auto registration = Engine::ComponentType<LoomworkManager>("LoomworkManager")
                              .Field("frameRate", &LoomworkManager::frameRate)
                              .Field("debugMode", &LoomworkManager::debugMode)
                              .Field("debugControl", &LoomworkManager::debugControl);

constexpr const char* SettingsName = "Settings";
constexpr const char* SettingsMissing = "Settings Not found in resources folder!, please insure you have the "
                                        "Loomwork settings in the resources folder";

const char* ModeName(Engine::LoadSceneMode mode)
{
    return mode == Engine::LoadSceneMode::Single ? "Single" : "Additive";
}
} // namespace

void LoomworkManager::OnCreate()
{
    // The Ref yields null once its manager is freed, and one already marked for destruction does
    // not count either, so in both cases the new manager takes over.
    LoomworkManager* current = s_instance.Get();
    if (current && current != this && !current->IsDestroyRequested())
    {
        // The later manager and its services never run: Destroy skips the rest of this batch.
        Engine::Destroy(Owner());
        return;
    }
    // Claimed before setup, so code reached from a service's Setup can already find the manager
    // through Instance().
    s_instance = this;
    Engine::Runtime::Current().Scenes().KeepAcrossLoads(Owner());
    // Must come before SetupFramework gathers the components; a time manager added later would
    // miss its Setup call and never publish itself.
    if (!Owner().GetComponent<LoomworkTimeManager>()) Owner().AddComponent<LoomworkTimeManager>();
    // The debug keys read the input service; making it now puts its frame hook ahead of the first frame.
    Engine::Runtime::Current().Service<Engine::Input>();
    // Runs ahead of the services, so a Setup that reads DebugMode() or DebugControl() sees the
    // configured values and not the initial false.
    ApplySettings();
    SetupFramework();
}

void LoomworkManager::ApplySettings()
{
    Engine::Clock().SetTargetFrameRate(frameRate);
    s_debugMode = debugMode;
    s_debugControl = debugControl;
}

void LoomworkManager::SetupFramework()
{
    // The resets come before the Setup loop, so they cannot undo what a service does to a bus in
    // its own Setup.
    GameStateEvent::Reset();
    GameActionEvent::Reset();
    LoadSettings();

    std::vector<Engine::Component*> all;
    Owner().GetComponentsInChildren(all, true);
    _setups.clear();
    _saves.clear();
    for (Engine::Component* c : all)
    {
        // The two tests are independent: a component with both interfaces, such as LevelsManager,
        // lands in both lists. The component is stored beside the interface pointer because only
        // the Ref can tell that the object has been freed.
        if (auto* s = dynamic_cast<ISetup*>(c)) _setups.push_back({s, c});
        if (auto* s = dynamic_cast<ISave*>(c)) _saves.push_back({s, c});
    }
    // A service's Setup may destroy another one; the Ref tells.
    for (const Service<ISetup>& s : _setups)
        if (s.component) s.service->Setup(*this);
}

void LoomworkManager::LoadSettings()
{
    // A failed load leaves null here, which Settings() takes as the sign to try again.
    _settings = Engine::Resources::Load<LoomworkSettings>(SettingsName);
    if (!_settings) Engine::Log::Error(SettingsMissing);
}

LoomworkSettings* LoomworkManager::Settings()
{
    if (!_settings) LoadSettings();
    return _settings;
}

void LoomworkManager::Save()
{
    if (s_debugMode) Engine::Log::Info("<color=White>Save</color>");
    {
        // The inner braces end the batch before the Save action is triggered, so that trigger
        // stays outside the batch.
        Engine::SaveStore::Batch batch(Engine::Runtime::Current().Service<Engine::Storage>().Saves());
        for (const Service<ISave>& s : _saves)
            if (s.component) s.service->Save();
    }
    GameActionEvent::Trigger(GameAction::Save, true);
}

void LoomworkManager::OpenPrivacyPolicy()
{
    if (LoomworkSettings* settings = Settings())
        Engine::Runtime::Current().App().OpenLink(settings->PrivacyPolicy());
}

std::vector<ISetup*> LoomworkManager::Setups() const
{
    // The check holds only for the moment of the call: a service freed later leaves a dangling
    // pointer in the returned copy, so callers should not keep the list.
    std::vector<ISetup*> out;
    for (const Service<ISetup>& s : _setups)
        if (s.component) out.push_back(s.service);
    return out;
}

std::vector<ISave*> LoomworkManager::Saves() const
{
    std::vector<ISave*> out;
    for (const Service<ISave>& s : _saves)
        if (s.component) out.push_back(s.service);
    return out;
}

void LoomworkManager::OnEnable()
{
    _sceneLoaded = Engine::ScopedSubscription(
        Engine::Runtime::Current().Scenes().OnSceneLoaded,
        [](Engine::Scene& scene, Engine::LoadSceneMode mode)
        {
            // The switch is read when a scene loads, not when the handler is subscribed; it gates
            // only the log line, and the action is triggered either way.
            if (s_debugMode)
                Engine::Log::Info(fmt::format("On Scene Loaded <color=White>{}</color> load mode => {}",
                                              scene.Name(), ModeName(mode)));
            GameActionEvent::Trigger(GameAction::SceneLoaded, false);
        });
}

void LoomworkManager::OnDisable()
{
    // Scene loads are not relayed while the component is disabled; OnEnable subscribes afresh.
    _sceneLoaded.Reset();
}

void LoomworkManager::OnFrame()
{
    if (!s_debugControl) return;
    const Engine::Input& input = Engine::Runtime::Current().Service<Engine::Input>();
    // Shift is tested as held and R as newly pressed, so holding both keys does not reload again
    // on each frame.
    if (input.IsKeyHeld(Engine::Key::LeftShift) && input.WasKeyPressed(Engine::Key::R)) ReloadCurrentScene();
}

void LoomworkManager::ReloadCurrentScene()
{
    using Modules::SceneLoaderSystem::SceneLoader;
    SceneLoader* loader = SceneLoader::Instance();
    // Has to stay ahead of the call below: it leaves the method on a null loader, so neither the
    // dereference nor the event is reached.
    ENGINE_REFUSE_IF(!loader, "The debug reload", "no SceneLoader was set up",
                     "put a SceneLoader among the framework manager's services");
    loader->ReloadCurrentScene();
    GameActionEvent::Trigger(GameAction::ReloadCurrentScene, true);
}

void LoomworkManager::OnFocusChanged(bool hasFocus)
{
    // On focus loss the bus gets LostFocus first and the Save action after it; regaining focus
    // saves nothing.
    GameActionEvent::Trigger(hasFocus ? GameAction::RegainFocus : GameAction::LostFocus, false);
    if (!hasFocus) Save();
}

void LoomworkManager::OnQuit()
{
    // Losing focus just before quitting runs Save twice, so savers must accept repeated calls.
    Save();
}
} // namespace Loomwork::Core
