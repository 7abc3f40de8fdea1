/*
 * Enabling and the frame step both go through Apply, which compares the button's flag with the
 * cached _locked.
 */
#include "ui/controls/LockedMark.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"

namespace Loomwork::UI
{
namespace
{
const auto registration = Engine::ComponentType<LockedMark>("LockedMark")
                              .Field("button", &LockedMark::button)
                              .Field("lockedObject", &LockedMark::lockedObject);
} // namespace

void LockedMark::OnCreate()
{
    if (!button) button = Owner().GetComponent<Engine::Button>();
}

void LockedMark::OnEnable()
{
    // Forced because _locked starts false and says nothing about how the mark was left in the
    // scene: with an interactable button, an unforced call would return before hiding it.
    Apply(true);
}

void LockedMark::OnFrame()
{
    Apply(false);
}

void LockedMark::Apply(bool force)
{
    const Engine::Button* b = button.Get();
    // A missing button counts as unlocked, which hides the mark.
    const bool locked = b && !b->interactable;
    if (!force && locked == _locked) return;
    _locked = locked;
    if (Engine::SceneObject* mark = lockedObject.Get()) mark->SetActive(locked);
}
} // namespace Loomwork::UI
