#pragma once

#include <cstdint>
#include <memory>

namespace Kestrune::App
{
class GameHost;

// A player that acts through the real inputs. It acts only while the game state is InGame; the
// caller starts battles and handles the win and lose menus.
class Bot
{
public:
    virtual ~Bot() = default;
    // Called before each frame: may push pointer events into the runtime's Engine::Input.
    virtual void BeforeFrame(GameHost& host) = 0;
};

// The greedy strategy below; the seed drives its reaction times and tie-breaks.
std::unique_ptr<Bot> MakeGreedyBot(std::uint64_t seed);
// A player at a person's pace (app/bot/HumanBot.h); the seed drives its reactions, aim and pauses.
std::unique_ptr<Bot> MakeHumanBot(std::uint64_t seed);
} // namespace Kestrune::App
