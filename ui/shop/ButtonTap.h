#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

#include <functional>

namespace Loomwork::UI
{
// One listener on a button's OnClick that leaves when it is replaced or destroyed, and never touches
// a button that is gone. Hold one in the component that listens.
class ButtonTap
{
public:
    ButtonTap() = default;
    ButtonTap(const ButtonTap&) = delete;
    ButtonTap& operator=(const ButtonTap&) = delete;
    ~ButtonTap() { Reset(); }

    // Replaces the listener (a null button only removes the old one).
    void Listen(Engine::Button* button, std::function<void()> onTap)
    {
        Reset();
        if (!button) return;
        _button = button;
        _id = button->OnClick.Subscribe(std::move(onTap));
    }
    void Reset()
    {
        if (Engine::Button* button = _button.Get()) button->OnClick.Unsubscribe(_id);
        _button.Reset();
        _id = 0;
    }
    bool IsListening() const { return _button && _id != 0; }

private:
    Engine::Ref<Engine::Button> _button;
    Engine::Event<>::Id _id = 0;
};
} // namespace Loomwork::UI
