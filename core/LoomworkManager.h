#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <vector>

namespace Loomwork::Core
{
class ISave;
class ISetup;
class LoomworkSettings;

// The root of the framework's services; one instance lives for the whole run on a root object of the
// first scene, kept across scene loads. At creation it applies the frame rate and the two debug
// switches, resets both buses, loads the Settings resource, gathers every ISetup and ISave component
// on its object and below it (inactive objects and disabled components too, hierarchy order) and sets
// each service up once. It saves every saver at focus loss and at quit, relays scene-loaded and focus
// notices to the action bus, reloads the scene on left Shift + R (with DebugControl) and opens the
// privacy-policy link. A later manager (a scene that brings its own) destroys its object unseen.
//
// Choices: a saver or service freed after setup is skipped, not called. The save runs as one store
// batch, so it reaches the disk in one commit. The debug reload with no scene loader set up logs a
// warning and fires nothing; OpenPrivacyPolicy without a settings asset opens nothing.
class LoomworkManager : public Engine::Component
{
public:
    // Target frame rate applied at creation, frames per second.
    int frameRate = 60;
    // Copied into DebugMode at creation.
    bool debugMode = true;
    // Copied into DebugControl at creation.
    bool debugControl = true;

    // Global switch for the framework's debug log lines (false before any manager exists).
    static bool DebugMode() { return s_debugMode; }
    // Global switch for the debug keys (false before any manager exists).
    static bool DebugControl() { return s_debugControl; }
    // The surviving manager; null before one is created and once it is freed.
    static LoomworkManager* Instance() { return s_instance.Get(); }

    int ExecutionOrder() const override { return -100; }

    // The settings asset, loaded on demand; null (with an error line at every call) while missing.
    LoomworkSettings* Settings();
    // Saves every saving service now, in gathering order, then fires Save on the action bus.
    void Save();
    // Opens Settings()->PrivacyPolicy() in the browser.
    void OpenPrivacyPolicy();

    // Services found at setup, in the order Setup was called on them (freed ones excluded).
    std::vector<ISetup*> Setups() const;
    std::vector<ISave*> Saves() const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnFocusChanged(bool hasFocus) override;
    void OnQuit() override;

    static inline bool s_debugMode = false;
    static inline bool s_debugControl = false;

private:
    template <class T> struct Service
    {
        T* service;
        Engine::Ref<Engine::Component> component;
    };

    void ApplySettings();
    void SetupFramework();
    void ReloadCurrentScene();
    void LoadSettings();

    static inline Engine::Ref<LoomworkManager> s_instance;

    std::vector<Service<ISetup>> _setups;
    std::vector<Service<ISave>> _saves;
    LoomworkSettings* _settings = nullptr;
    Engine::ScopedSubscription _sceneLoaded;
};
} // namespace Loomwork::Core
