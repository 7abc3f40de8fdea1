#pragma once

#include "core/levels/LevelData.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/shop/ButtonTap.h"

#include <functional>
#include <vector>

namespace Engine
{
class SceneObject;
}

namespace Loomwork::Modules::LevelsSystem::UI
{
// One slot of the levels menu: the level number, its best stars (star clones under the star
// template's parent), a lock (the button is not interactable) and the current-level marker.
//
// Choices: at most MaxShownStars stars are shown, whatever the preference store holds (a warning
// when more are recorded); a negative count shows none.
class LevelSlot : public Engine::Component
{
public:
    // Stars shown at most.
    static constexpr int MaxShownStars = 5;

    // The slot's button; the button of its own object when not set.
    Engine::Ref<Engine::Button> button;
    // Template of one star, placed where the stars go; hidden by Setup.
    Engine::Ref<Engine::Image> starPrefab;
    // Marker shown on the current level's slot.
    Engine::Ref<Engine::SceneObject> selectedObject;
    // Shows the level number.
    Engine::Ref<Engine::Text> nameText;

    // Shows `levelData`; `isActive` unlocks it (interactable, stars shown); a tap calls `callback`.
    void Setup(const LevelData& levelData, bool isActive, std::function<void()> callback);
    // Shows or hides the current-level marker.
    void SetAsCurrentSelected(bool currentSelected);
    // The star clones made by Setup.
    const std::vector<Engine::Ref<Engine::SceneObject>>& Stars() const { return _stars; }

private:
    void OnTap();

    std::function<void()> _callback;
    std::vector<Engine::Ref<Engine::SceneObject>> _stars;
    Loomwork::UI::ButtonTap _tap;
};
} // namespace Loomwork::Modules::LevelsSystem::UI
