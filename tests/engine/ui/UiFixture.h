#pragma once

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace UiTesting
{
// Appends "<object>.<Event>" to a journal for every pointer event it receives and keeps the last
// event data; `onEvent` lets a test act from inside a handler. It does not take drags.
class TapRecorder : public Engine::Component,
                    public Engine::IPointerEnterHandler,
                    public Engine::IPointerExitHandler,
                    public Engine::IPointerDownHandler,
                    public Engine::IPointerUpHandler,
                    public Engine::IPointerClickHandler
{
public:
    explicit TapRecorder(std::vector<std::string>& journal) : _journal(journal) {}

    std::function<void(const std::string& event, const Engine::PointerEventData&)> onEvent;
    Engine::PointerEventData last;

    void OnPointerEnter(const Engine::PointerEventData& d) override { Record("Enter", d); }
    void OnPointerExit(const Engine::PointerEventData& d) override { Record("Exit", d); }
    void OnPointerDown(const Engine::PointerEventData& d) override { Record("Down", d); }
    void OnPointerUp(const Engine::PointerEventData& d) override { Record("Up", d); }
    void OnPointerClick(const Engine::PointerEventData& d) override { Record("Click", d); }

protected:
    void Record(const std::string& event, const Engine::PointerEventData& d)
    {
        last = d;
        _journal.push_back(Owner().Name() + "." + event);
        if (auto copy = onEvent) copy(event, d);
    }

private:
    std::vector<std::string>& _journal;
};

// A TapRecorder that also takes drags.
class PointerRecorder : public TapRecorder,
                        public Engine::IBeginDragHandler,
                        public Engine::IDragHandler,
                        public Engine::IEndDragHandler
{
public:
    using TapRecorder::TapRecorder;
    void OnBeginDrag(const Engine::PointerEventData& d) override { Record("BeginDrag", d); }
    void OnDrag(const Engine::PointerEventData& d) override { Record("Drag", d); }
    void OnEndDrag(const Engine::PointerEventData& d) override { Record("EndDrag", d); }
};

// Only receives clicks: the lookup must pass over it for every other kind.
class ClickOnly : public Engine::Component, public Engine::IPointerClickHandler
{
public:
    explicit ClickOnly(std::vector<std::string>& journal) : _journal(journal) {}
    void OnPointerClick(const Engine::PointerEventData&) override
    {
        _journal.push_back(Owner().Name() + ".Click");
    }

private:
    std::vector<std::string>& _journal;
};

// A live scene with one canvas whose reference resolution is the default screen (1080 x 1920), so
// canvas units are pixels until a test changes the screen or the reference.
class UiFixture : public testing::Test
{
protected:
    Engine::Runtime runtime;
    Engine::Input& input = runtime.Service<Engine::Input>();
    Engine::Scene& scene = runtime.Scenes().CreateScene("UI");
    Engine::SceneObject& canvasObject = scene.CreateObject("Canvas");
    Engine::Canvas& canvas = canvasObject.AddComponent<Engine::Canvas>();
    std::vector<std::string> journal;

    Engine::EventSystem& Events() { return runtime.Service<Engine::EventSystem>(); }

    // A child whose rectangle is (x, y, w, h) in its parent's units, from the parent's bottom-left.
    Engine::RectTransform& Element(Engine::SceneObject& parent, const std::string& name, float x, float y,
                                   float w, float h)
    {
        Engine::SceneObject& o = parent.CreateChild(name);
        auto& rect = o.AddComponent<Engine::RectTransform>();
        rect.anchorMin = rect.anchorMax = rect.pivot = {0.0f, 0.0f};
        rect.anchoredPosition = {x, y};
        rect.sizeDelta = {w, h};
        return rect;
    }
    // An element with a raycast-target image and a recorder (one that takes drags, or not).
    Engine::SceneObject& Target(Engine::SceneObject& parent, const std::string& name, float x, float y,
                                float w, float h, bool drags = true)
    {
        Engine::SceneObject& o = Element(parent, name, x, y, w, h).Owner();
        o.AddComponent<Engine::Image>();
        if (drags)
            o.AddComponent<PointerRecorder>(journal);
        else
            o.AddComponent<TapRecorder>(journal);
        return o;
    }

    void Down(Engine::Vector2 p, int finger = 0) { input.PushPointerDown(p, finger); }
    void MoveTo(Engine::Vector2 p, int finger = 0) { input.PushPointerMove(p, finger); }
    void Up(Engine::Vector2 p, int finger = 0) { input.PushPointerUp(p, finger); }
    void Frame() { runtime.StepFrame(); }
    void Tap(Engine::Vector2 p)
    {
        Down(p);
        Up(p);
        Frame();
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> out;
        out.swap(journal);
        return out;
    }
};

using Journal = std::vector<std::string>;
} // namespace UiTesting
