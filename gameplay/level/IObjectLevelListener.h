#pragma once

namespace Loomwork::Gameplay
{
// Called directly by an ObjectLevel on its object or above it, found when the level is created.
class IObjectLevelListener
{
public:
    virtual ~IObjectLevelListener() = default;
    virtual void OnLevelChanged(int newLevel) = 0;
    virtual void OnXpChanged(int newXp) = 0;
    virtual void OnLevelUp(int newLevel) = 0;
};
} // namespace Loomwork::Gameplay
