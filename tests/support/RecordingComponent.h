#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <functional>
#include <string>
#include <vector>

namespace Testing
{
// Appends "<name>.<Step>" to a shared journal for each lifecycle call it receives; hooks let a test
// act from inside a call.
class RecordingComponent : public Engine::Component
{
public:
    RecordingComponent(std::vector<std::string>& journal, std::string name, int order = 0)
        : _journal(journal), _name(std::move(name)), _order(order)
    {
    }
    int ExecutionOrder() const override { return _order; }

    std::function<void()> onCreate, onEnable, onDisable, onStart, onFrame, onDestroy;

protected:
    void OnCreate() override { Record("Create", onCreate); }
    void OnEnable() override { Record("Enable", onEnable); }
    void OnDisable() override { Record("Disable", onDisable); }
    void OnStart() override { Record("Start", onStart); }
    void OnFrame() override { Record("Frame", onFrame); }
    void OnFocusChanged(bool hasFocus) override
    {
        _journal.push_back(_name + (hasFocus ? ".Focus" : ".Unfocus"));
    }
    void OnQuit() override { _journal.push_back(_name + ".Quit"); }
    void OnDestroy() override { Record("Destroy", onDestroy); }

private:
    void Record(const char* step, const std::function<void()>& hook)
    {
        _journal.push_back(_name + "." + step);
        // A copy: the hook may replace itself.
        if (auto copy = hook) copy();
    }
    std::vector<std::string>& _journal;
    std::string _name;
    int _order;
};
} // namespace Testing
