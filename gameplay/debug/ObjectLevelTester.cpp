/*
 * Feeds experience to an ObjectLevel on a key press and writes the listener notices to the log,
 * keeping no state between frames.
 */
#include "gameplay/debug/ObjectLevelTester.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "gameplay/level/ObjectLevel.h"

namespace Loomwork::Gameplay
{
namespace
{
const auto registration = Engine::ComponentType<ObjectLevelTester>("ObjectLevelTester")
                              .Field("xpAmount", &ObjectLevelTester::xpAmount);
} // namespace

// The ObjectLevel is looked up at each press rather than stored, so one added or replaced later is
// still found; without one the press does nothing.
void ObjectLevelTester::OnFrame()
{
    if (!Engine::Runtime::Current().Service<Engine::Input>().WasKeyPressed(Engine::Key::X)) return;
    if (ObjectLevel* level = Owner().GetComponent<ObjectLevel>()) level->AddXp(xpAmount);
}

void ObjectLevelTester::OnLevelChanged(int newLevel)
{
    Engine::Log::Info("Object level " + std::to_string(newLevel));
}
void ObjectLevelTester::OnXpChanged(int newXp)
{
    Engine::Log::Info("Object experience " + std::to_string(newXp));
}
void ObjectLevelTester::OnLevelUp(int newLevel)
{
    Engine::Log::Info("Object level up to " + std::to_string(newLevel));
}
} // namespace Loomwork::Gameplay
