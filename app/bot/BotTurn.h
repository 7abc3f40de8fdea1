#pragma once

namespace Engine
{
class Input;
}

namespace Kestrune::Player
{
class PlayerController;
}

namespace Kestrune::App
{
class BotDrag;
class BotHand;
class GameHost;

// What a bot reads at the start of its turn, before a frame: the input queue it pushes to, the unscaled
// time, whether the game is in play (InGame and not paused), and whether the frame is long enough that
// taps on the board go down and up within it (BotHand::LongFrameSeconds).
struct BotTurn
{
    static BotTurn Read(GameHost& host);

    Engine::Input* input = nullptr;
    double now = 0.0;
    bool playing = false;
    bool longFrames = false;
};

// Carries on the drag or the tap or flick under way, if any. True while one is (or was, this frame)
// under way; `ended` tells that it has just ended with the finger up.
bool StepGesture(BotHand& hand, BotDrag& drag, Engine::Input& input, const Player::PlayerController* player,
                 double now, bool& ended);
} // namespace Kestrune::App
