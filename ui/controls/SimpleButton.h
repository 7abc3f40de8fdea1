#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"

#include <string>

namespace Loomwork::UI
{
// Base of the framework's buttons, beside an engine Button: every click of that button runs Click()
// (the most derived one), which logs "Clicked on <object>" with debugMode and plays the interface
// click through the sound service with clickSound. Derived buttons call the base Click first.
//
// There is no editor here, so the creation step also does what editing would have done: it writes
// `text` into the button's label (the first Text on the button's object or below), when `text` is set.
// A click with clickSound but no sound service set up warns and goes on.
class SimpleButton : public Engine::Component
{
public:
    // The engine button whose click is used; found on the same object when empty.
    Engine::Ref<Engine::Button> button;
    // Caption written into the button's label.
    std::string text;
    // Play the interface click on every click.
    bool clickSound = true;
    // Log every click.
    bool debugMode = false;

    // The edit-time step (tooling): finds the button when empty and writes the caption into its label.
    virtual void OnValidate();
    // A descriptive name for tooling; nothing at run time calls it.
    virtual std::string GetButtonName() const = 0;

protected:
    // Finds the button, writes the caption and subscribes Click to the button's click for the
    // component's whole life.
    void OnCreate() override;
    void OnDestroy() override;
    // Runs on every click of the button.
    virtual void Click();

private:
    void FindButton();

    Engine::Ref<Engine::Button> _subscribed;
    Engine::Event<>::Id _clickId = 0;
};
} // namespace Loomwork::UI
