/*
 * Declares the callback interfaces through which the state bus and the action bus each reach their
 * listeners.
 */
#pragma once

#include "core/GameState.h"

namespace Loomwork::Core
{
class IGameStateListener
{
public:
    virtual ~IGameStateListener() = default;
    virtual void OnGameStateChanged(GameState newState, GameState oldState) = 0;
};

class IGameActionListener
{
public:
    virtual ~IGameActionListener() = default;
    virtual void OnGameAction(GameAction action) = 0;
};
} // namespace Loomwork::Core
