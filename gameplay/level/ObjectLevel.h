#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace Loomwork::Gameplay
{
// A persistent level and experience count for a scene object, kept in the preference store under
// "CurrentLevelKey" and "CurrentXpKey" followed by the object's name, written at every change (two
// objects of the same name share them). Experience that reaches the current threshold
// (initXp + level x addXpOnLevel) raises the level, as often as it reaches.
//
// Guards chosen here: a threshold of 0 or below would level up forever, so AddXp refuses to level
// past it with a warning (the experience is still added). With hasMaxLevel the level stops at
// maxLevel and the experience kept there is capped at that level's threshold.
class ObjectLevel : public Engine::Component
{
public:
    static constexpr std::string_view CurrentLevelKey = "CurrentLevelKey";
    static constexpr std::string_view CurrentXpKey = "CurrentXpKey";

    // Level used when nothing is stored.
    int initLevel = 1;
    // Whether maxLevel caps the level.
    bool hasMaxLevel = false;
    int maxLevel = 1;
    // Experience needed to leave level 0; each level adds addXpOnLevel to it.
    int initXp = 20;
    int addXpOnLevel = 1;

    Engine::Event<int> OnLevelChanged;
    Engine::Event<int> OnXpChanged;
    Engine::Event<int> OnLevelUp;

    int CurrentLevel() const { return _currentLevel; }
    int CurrentXp() const { return _currentXp; }
    // Experience needed to leave the current level.
    int MaxXp() const { return initXp + _currentLevel * addXpOnLevel; }

    void AddXp(int xpAmount);
    // Writes both values now (every change is already written when it happens).
    void Save();

protected:
    void OnCreate() override;

private:
    void WriteLevel(int value);
    void WriteXp(int value);
    std::string LevelKey() const;
    std::string XpKey() const;
    bool AtCap() const { return hasMaxLevel && _currentLevel >= maxLevel; }

    std::vector<Engine::Ref<Engine::Component>> _objectLevelListeners;
    int _currentLevel = 0;
    int _currentXp = 0;
};
} // namespace Loomwork::Gameplay
