/*
 * Runs a level and experience counter whose every change goes through WriteLevel or WriteXp, which
 * update the member, fire the event, call the listeners and then store the value. OnCreate
 * collects the listeners and restores the stored values through the same two functions. AddXp
 * turns experience into levels one threshold at a time and stores the remainder once at the end.
 */
#include "gameplay/level/ObjectLevel.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/Storage.h"
#include "gameplay/level/IObjectLevelListener.h"

#include <algorithm>

namespace Loomwork::Gameplay
{
namespace
{
const auto registration = Engine::ComponentType<ObjectLevel>("ObjectLevel")
                              .Field("initLevel", &ObjectLevel::initLevel)
                              .Field("hasMaxLevel", &ObjectLevel::hasMaxLevel)
                              .Field("maxLevel", &ObjectLevel::maxLevel)
                              .Field("initXp", &ObjectLevel::initXp)
                              .Field("addXpOnLevel", &ObjectLevel::addXpOnLevel);

Engine::PreferenceStore& Preferences()
{
    return Engine::Runtime::Current().Service<Engine::Storage>().Preferences();
}
} // namespace

// An object named Player stores its level under "CurrentLevelKeyPlayer", so renaming the object
// makes it start from the defaults again.
std::string ObjectLevel::LevelKey() const
{
    return std::string(CurrentLevelKey) + Owner().Name();
}
std::string ObjectLevel::XpKey() const
{
    return std::string(CurrentXpKey) + Owner().Name();
}

void ObjectLevel::OnCreate()
{
    // Listeners are gathered before the values are restored, so they hear of the restored level
    // and experience too.
    std::vector<Engine::Component*> found;
    Owner().GetComponentsInChildren(found, false);
    _objectLevelListeners.clear();
    for (Engine::Component* c : found)
        if (dynamic_cast<IObjectLevelListener*>(c)) _objectLevelListeners.emplace_back(c);
    WriteLevel(Preferences().GetInt(LevelKey(), initLevel));
    WriteXp(Preferences().GetInt(XpKey(), 0));
}

void ObjectLevel::WriteLevel(int value)
{
    // The member starts at 0, so a restored 0 is neither announced nor stored.
    if (value == _currentLevel) return;
    _currentLevel = value;
    OnLevelChanged.Invoke(value);
    // A listener destroyed since creation yields null and is skipped; the cast needs no check
    // because OnCreate kept only components that pass it.
    for (const auto& ref : _objectLevelListeners)
        if (Engine::Component* c = ref.Get()) dynamic_cast<IObjectLevelListener*>(c)->OnLevelChanged(value);
    Preferences().SetInt(LevelKey(), value);
}

void ObjectLevel::WriteXp(int value)
{
    if (value == _currentXp) return;
    _currentXp = value;
    OnXpChanged.Invoke(value);
    for (const auto& ref : _objectLevelListeners)
        if (Engine::Component* c = ref.Get()) dynamic_cast<IObjectLevelListener*>(c)->OnXpChanged(value);
    Preferences().SetInt(XpKey(), value);
}

void ObjectLevel::AddXp(int xpAmount)
{
    // Summed in 64 bits, so two large int values cannot overflow. With the default fields at level
    // 1 and 0 experience, adding 50 pays 21, then 22, and ends at level 3 with 7 left.
    long long total = static_cast<long long>(_currentXp) + xpAmount;
    while (!AtCap())
    {
        const long long threshold =
            static_cast<long long>(initXp) + static_cast<long long>(_currentLevel) * addXpOnLevel;
        // Subtracting a threshold of 0 or less would never shrink the total, and the loop would
        // not end.
        if (threshold <= 0)
        {
            Engine::Log::Warning(
                "ObjectLevel of '" + Owner().Name() + "': the experience threshold of level " +
                std::to_string(_currentLevel) + " is " + std::to_string(threshold) +
                "; not levelling up (initXp and addXpOnLevel must give a threshold above 0)");
            break;
        }
        if (total < threshold) break;
        const int reached = _currentLevel + 1;
        WriteLevel(reached);
        total -= threshold;
        OnLevelUp.Invoke(reached);
        for (const auto& ref : _objectLevelListeners)
            if (Engine::Component* c = ref.Get()) dynamic_cast<IObjectLevelListener*>(c)->OnLevelUp(reached);
    }
    // At the cap, surplus is dropped: at level 1 with the default fields and maxLevel 1, a total
    // of 50 is kept as 21.
    if (AtCap()) total = std::min<long long>(total, MaxXp());
    WriteXp(static_cast<int>(std::clamp<long long>(total, INT32_MIN, INT32_MAX)));
}

void ObjectLevel::Save()
{
    Preferences().SetInt(LevelKey(), _currentLevel);
    Preferences().SetInt(XpKey(), _currentXp);
}
} // namespace Loomwork::Gameplay
