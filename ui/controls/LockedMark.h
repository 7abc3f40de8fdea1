#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Engine
{
class Button;
class SceneObject;
} // namespace Engine

namespace Loomwork::UI
{
// Shows `lockedObject` (a lock icon) exactly while `button` is switched off (its own interactable
// flag; canvas groups that fade the screen do not count), for slots whose lock is a disabled button.
// It follows the flag each frame and touches the object only when the flag changes.
class LockedMark : public Engine::Component
{
public:
    // Taken from the same object on creation when empty.
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::SceneObject> lockedObject;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;

private:
    void Apply(bool force);

    bool _locked = false;
};
} // namespace Loomwork::UI
