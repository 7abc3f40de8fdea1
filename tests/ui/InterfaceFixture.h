#pragma once

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>
#include <string>

namespace InterfaceTesting
{
// A live scene with one screen canvas whose reference resolution is the screen (1080 x 1920), so
// canvas units are pixels, and a log capture. Objects built with Element or Inactive are made
// inactive, so a test sets their fields before their creation and enable steps run (Activate).
class InterfaceFixture : public testing::Test
{
protected:
    Engine::LogCapture log;
    Engine::Runtime runtime;
    Engine::Input& input = runtime.Service<Engine::Input>();
    Engine::TweenEngine& tweens = runtime.Service<Engine::TweenEngine>();
    Engine::Scene& scene = runtime.Scenes().CreateScene("UI");
    Engine::SceneObject& canvasObject = scene.CreateObject("Canvas");
    Engine::Canvas& canvas = canvasObject.AddComponent<Engine::Canvas>();

    // An inactive child of `parent` (the canvas when null) without a rectangle.
    Engine::SceneObject& Inactive(const std::string& name, Engine::SceneObject* parent = nullptr)
    {
        Engine::SceneObject& o = (parent ? *parent : canvasObject).CreateChild(name);
        o.SetActive(false);
        return o;
    }
    // An inactive child whose rectangle is (x, y, w, h) from its parent's bottom-left corner, pivot
    // at its centre.
    Engine::RectTransform& Element(const std::string& name, float x, float y, float w, float h,
                                   Engine::SceneObject* parent = nullptr)
    {
        Engine::SceneObject& o = Inactive(name, parent);
        auto& rect = o.AddComponent<Engine::RectTransform>();
        rect.anchorMin = rect.anchorMax = {0.0f, 0.0f};
        rect.pivot = {0.5f, 0.5f};
        rect.anchoredPosition = {x + w * 0.5f, y + h * 0.5f};
        rect.sizeDelta = {w, h};
        return rect;
    }
    static void Activate(Engine::SceneObject& o) { o.SetActive(true); }
    static void Activate(Engine::Component& c) { c.Owner().SetActive(true); }

    void Frame(float seconds = 1.0f / 60.0f) { runtime.StepFrame(seconds); }
    void Frames(int count, float seconds = 1.0f / 60.0f)
    {
        for (int i = 0; i < count; ++i)
            runtime.StepFrame(seconds);
    }
    void Pause() { runtime.Clock().SetTimeScale(0.0f); }

    // A press and release at `p` (screen pixels), taking effect in the next frame.
    void Tap(Engine::Vector2 p)
    {
        input.PushPointerDown(p);
        input.PushPointerUp(p);
        Frame();
    }
};
} // namespace InterfaceTesting
