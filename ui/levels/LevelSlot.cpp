/*
 * Fills one level button from a LevelData and passes its taps on to the menu. Setup does the work
 * and may be called again: it replaces the callback, destroys the star clones of the previous call
 * and makes new ones. SetAsCurrentSelected is separate and touches only the marker.
 */
#include "ui/levels/LevelSlot.h"

#include "engine/assets/Clone.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <fmt/format.h>
#include <string>

namespace Loomwork::Modules::LevelsSystem::UI
{
namespace
{
const auto registration = Engine::ComponentType<LevelSlot>("LevelSlot")
                              .Field("button", &LevelSlot::button)
                              .Field("starPrefab", &LevelSlot::starPrefab)
                              .Field("selectedObject", &LevelSlot::selectedObject)
                              .Field("nameText", &LevelSlot::nameText);
} // namespace

void LevelSlot::Setup(const LevelData& levelData, bool isActive, std::function<void()> callback)
{
    Engine::Image* star = starPrefab.Get();
    // Done for locked slots too, so the template itself never shows as an extra star.
    if (star) star->Owner().SetActive(false);
    if (!button) button = Owner().GetComponent<Engine::Button>();
    if (Engine::Button* b = button.Get()) b->interactable = isActive;
    if (Engine::Text* label = nameText.Get()) label->text = std::to_string(levelData.LevelIndex());
    _callback = std::move(callback);

    // Clones already destroyed elsewhere leave empty refs, which are skipped. The list is cleared
    // even for a locked slot, so no old stars remain on it.
    for (const Engine::Ref<Engine::SceneObject>& old : _stars)
        if (old) Engine::Destroy(*old);
    _stars.clear();
    if (isActive && star)
    {
        // A recorded -2 becomes 0 and makes no clones; a recorded 7 logs the warning and makes 5.
        int count = std::max(0, levelData.LevelStars());
        if (count > MaxShownStars)
        {
            Engine::Log::Warning(fmt::format("LevelSlot: {} has {} stars recorded; {} are shown",
                                             levelData.LevelName(), count, MaxShownStars));
            count = MaxShownStars;
        }
        for (int i = 0; i < count; ++i)
        {
            Engine::SceneObject* clone = Engine::Clone(star->Owner(), star->Owner().Parent());
            if (!clone) break;
            // The template was hidden above, so its copy has to be switched on.
            clone->SetActive(true);
            _stars.emplace_back(clone);
        }
    }
    _tap.Listen(button.Get(), [this] { OnTap(); });
}

void LevelSlot::SetAsCurrentSelected(bool currentSelected)
{
    if (Engine::SceneObject* marker = selectedObject.Get()) marker->SetActive(currentSelected);
}

void LevelSlot::OnTap()
{
    // An empty std::function throws when called, so a slot set up without a callback ignores the
    // tap.
    if (_callback) _callback();
}
} // namespace Loomwork::Modules::LevelsSystem::UI
