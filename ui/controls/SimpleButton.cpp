/*
 * Connects an engine button's click event to the virtual Click. OnCreate prepares the button and
 * its caption through OnValidate, then subscribes; OnDestroy unsubscribes through _subscribed,
 * which still refers to the button used at creation if the public reference has changed.
 */
#include "ui/controls/SimpleButton.h"

#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "modules/sound/SoundManager.h"

namespace Loomwork::UI
{
void SimpleButton::FindButton()
{
    if (!button) button = Owner().GetComponent<Engine::Button>();
}

void SimpleButton::OnValidate()
{
    FindButton();
    if (text.empty()) return;
    Engine::Button* b = button.Get();
    if (!b) return;
    if (auto* label = b->Owner().GetComponentInChildren<Engine::Text>(true)) label->text = text;
}

void SimpleButton::OnCreate()
{
    // A virtual call, so a derived class's edit-time step also runs at creation, before the button
    // is checked.
    OnValidate();
    Engine::Button* b = button.Get();
    if (!b)
    {
        Engine::Log::Warning(std::string(TypeName()) + " on '" + Owner().Name() +
                             "' has no button; it never clicks");
        return;
    }
    _subscribed = b;
    _clickId = b->OnClick.Subscribe(
        [self = Engine::Ref<SimpleButton>(this)]
        {
            if (SimpleButton* me = self.Get()) me->Click();
        });
}

void SimpleButton::OnDestroy()
{
    if (Engine::Button* b = _subscribed.Get()) b->OnClick.Unsubscribe(_clickId);
}

void SimpleButton::Click()
{
    if (debugMode) Engine::Log::Info("Clicked on " + Owner().Name());
    // Ends only the base part; MenuButton::Click still goes on to its menu action.
    if (!clickSound) return;
    if (auto* sound = Modules::SoundSystem::SoundManager::Instance())
        sound->Click();
    else
        Engine::Log::Warning("Clicked on " + Owner().Name() + ": no SoundManager was set up; no click sound");
}
} // namespace Loomwork::UI
