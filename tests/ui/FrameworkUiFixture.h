#pragma once

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "modules/sound/SoundData.h"
#include "modules/sound/SoundManager.h"
#include "tests/core/FrameworkFixture.h"
#include "ui/menus/GameStateUI.h"
#include "ui/menus/Menu.h"
#include "ui/menus/MenuManager.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace InterfaceTesting
{
// The framework with its module services (wallets "Money" and "Diamond", a main score, sound with the
// interface click "sounds/Click.wav", played as clip "Click"), then a game scene "Menus" built by `build`: a
// screen canvas (canvas units are pixels) holding a menu manager with the five menus the game state drives,
// and a GameStateUI. Taps go through the input service and the engine's event system.
class FrameworkUiTest : public CoreTesting::FrameworkTest
{
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        // Again() starts new runtimes on the same data folder.
        UseDataFolder();
        options.withModules = true;
        extendFramework = [this](Engine::SceneObject& root)
        {
            click = std::make_unique<Loomwork::Modules::SoundSystem::SoundData>();
            click->soundName = "Click";
            click->clip = "sounds/Click.wav";
            click->randomPitch = false;
            if (auto* sound = root.GetComponentInChildren<Loomwork::Modules::SoundSystem::SoundManager>(true))
                sound->click = click.get();
        };
        AddMenusScene();
    }

    // A new runtime on the same data folder, with the same scenes (Restart alone forgets "Menus").
    void Again()
    {
        Restart();
        AddMenusScene();
    }

    void AddMenusScene()
    {
        menus.clear();
        scenes->Add("Menus",
                    [this](Engine::Scene& scene)
                    {
                        canvasObject = &scene.CreateObject("Canvas");
                        canvasObject->AddComponent<Engine::Canvas>();
                        menuRoot = &Element(*canvasObject, "Menus", 0, 0, 1080, 1920).Owner();
                        menuManager = &menuRoot->AddComponent<Loomwork::UI::MenuSystem::MenuManager>();
                        menuRoot->AddComponent<Loomwork::UI::GameStateUI>();
                        for (const char* name : {"Start", "Game", "Win", "Lose", "Pause"})
                        {
                            Engine::SceneObject& panel = Element(*menuRoot, name, 0, 0, 1080, 1920).Owner();
                            panel.AddComponent<Engine::CanvasGroup>();
                            auto& menu = panel.AddComponent<Loomwork::UI::MenuSystem::Menu>();
                            menu.menuName = name;
                            menus[name] = &menu;
                        }
                        if (build) build(scene);
                    });
    }

    // The framework scene, then the game scene.
    void Start()
    {
        LoadNow("Splash");
        LoadNow("Menus");
        Step();
    }

    // A child element (x, y, w, h) in its parent's units from the parent's bottom-left corner.
    static Engine::RectTransform& Element(Engine::SceneObject& parent, const std::string& name, float x,
                                          float y, float w, float h)
    {
        Engine::SceneObject& o = parent.CreateChild(name);
        auto& rect = o.AddComponent<Engine::RectTransform>();
        rect.anchorMin = rect.anchorMax = rect.pivot = {0.0f, 0.0f};
        rect.anchoredPosition = {x, y};
        rect.sizeDelta = {w, h};
        return rect;
    }
    // An element with an image and an engine button.
    static Engine::SceneObject& ButtonElement(Engine::SceneObject& parent, const std::string& name, float x,
                                              float y)
    {
        Engine::SceneObject& o = Element(parent, name, x, y, 100, 100).Owner();
        o.AddComponent<Engine::Image>();
        o.AddComponent<Engine::Button>();
        return o;
    }

    // A press and release at `p` (screen pixels), handled in the next frame.
    void Tap(Engine::Vector2 p)
    {
        Keys().PushPointerDown(p);
        Keys().PushPointerUp(p);
        Step();
    }
    // How often the interface click was played.
    std::size_t Clicks() { return runtime->Service<Engine::AudioSystem>().Silent()->CountPlays("Click"); }
    // The menus whose panel is active, in drawing order.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> out;
        for (const auto& child : menuRoot->Children())
            if (child->ActiveSelf() && menus.count(child->Name())) out.push_back(child->Name());
        return out;
    }

    // Extra objects of the game scene, made after the menus.
    std::function<void(Engine::Scene&)> build;
    std::unique_ptr<Loomwork::Modules::SoundSystem::SoundData> click;
    Engine::SceneObject* canvasObject = nullptr;
    Engine::SceneObject* menuRoot = nullptr;
    Loomwork::UI::MenuSystem::MenuManager* menuManager = nullptr;
    std::map<std::string, Loomwork::UI::MenuSystem::Menu*> menus;
};
} // namespace InterfaceTesting
