#pragma once

#include "board/IPlaceable.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Kestrune::Core
{
class ButtonsManager;

// A holding slot beside the board: one button, shown at half size and centred on the area by its
// middle point. A button of the same index dropped on it merges with the one it holds into a button
// of the next index of the merge order; the two are deactivated (not destroyed).
class SafeArea : public Engine::Component, public IPlaceable
{
public:
    // Display scale of a button on an area.
    static constexpr float DisplayScale = 0.5f;

    // The button the area holds; null when it holds none or that button's object was destroyed.
    GameButton* CurrentGameButton() const;

    // True when the area is empty or its button can merge with `gameButton`.
    bool CanPlace(GameButton& gameButton) override;
    // Merges `gameButton` with the held button, or takes it when the two cannot merge.
    void Place(GameButton& gameButton) override;
    // Forgets the held button, back at display scale 1.
    void Clear() override;
    // Shows the held button at display scale 1.
    void StartDrag() override;

protected:
    void OnStart() override;

private:
    void Hold(GameButton& gameButton);

    Engine::Ref<ButtonsManager> _buttonsManager;
    Engine::Ref<GameButton> _currentGameButton;
};
} // namespace Kestrune::Core
