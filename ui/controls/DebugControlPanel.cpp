/*
 * Decides once, at creation, whether the object stays active; a later change of the debug setting
 * is not noticed here.
 */
#include "ui/controls/DebugControlPanel.h"

#include "core/LoomworkManager.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/scene/SceneObject.h"

namespace Loomwork::UI
{
namespace
{
const auto registration = Engine::ComponentType<DebugControlPanel>("DebugControlPanel");
} // namespace

void DebugControlPanel::OnCreate()
{
    if (!Core::LoomworkManager::DebugControl()) Owner().SetActive(false);
}
} // namespace Loomwork::UI
