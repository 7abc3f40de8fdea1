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
class CameraWatch;
class GameHost;

// What a bot reads at the start of its turn, before a frame: the input queue it pushes to, the unscaled
// time, whether the game is in play (InGame and not paused), whether this is the first turn of a battle,
// whether the camera stood still since the last turn, and whether the frame is long enough that taps on
// the board go down and up within it (BotHand::LongFrameSeconds).
struct BotTurn
{
    // Reads the turn. Out of play the finger leaves the screen and the drag is forgotten, so nothing new
    // starts; `wasPlaying` is the bot's own flag of the last turn (the first turn of a battle, perhaps in
    // a new run whose clock starts again at 0, sets it).
    static BotTurn Begin(GameHost& host, BotHand& hand, BotDrag& drag, CameraWatch& camera, bool& wasPlaying);

    Engine::Input* input = nullptr;
    double now = 0.0;
    bool playing = false;
    bool newBattle = false;
    bool cameraStill = false;
    bool longFrames = false;
};

// Carries on the drag or the tap or flick under way, if any. True while one is (or was, this frame)
// under way; `ended` tells that it has just ended with the finger up.
bool StepGesture(BotHand& hand, BotDrag& drag, Engine::Input& input, const Player::PlayerController* player,
                 double now, bool& ended);
} // namespace Kestrune::App
