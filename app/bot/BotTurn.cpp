/*
 * Prepares a bot's frame: Begin gathers input, time and game state into one turn, and StepGesture
 * advances whatever gesture is under way.
 */
#include "app/bot/BotTurn.h"

#include "app/GameHost.h"
#include "app/bot/BotDrag.h"
#include "app/bot/BotHand.h"
#include "app/bot/CameraWatch.h"
#include "core/GameManager.h"
#include "core/GameState.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace Kestrune::App
{
BotTurn BotTurn::Begin(GameHost& host, BotHand& hand, BotDrag& drag, CameraWatch& camera, bool& wasPlaying)
{
    Engine::Runtime& runtime = host.Runtime();
    BotTurn turn;
    turn.input = &runtime.Service<Engine::Input>();
    turn.now = runtime.Clock().UnscaledTime();
    const Loomwork::Core::GameManager* game = Loomwork::Core::GameManager::Instance();
    // A missing game manager counts as not playing.
    turn.playing = game && game->CurrentState() == Loomwork::Core::GameState::InGame && !game->IsPaused();
    turn.cameraStill = camera.IsStill();
    turn.longFrames = runtime.Clock().UnscaledDeltaTime() > BotHand::LongFrameSeconds;
    if (!turn.playing)
    {
        // Outside play the finger is lifted and the drag forgotten, so no press carries over into
        // a menu or a pause.
        hand.Lift(*turn.input);
        drag.Cancel();
        wasPlaying = false;
        return turn;
    }
    // Read before wasPlaying is overwritten; true only on the first playing turn after one that
    // was not.
    turn.newBattle = !wasPlaying;
    wasPlaying = true;
    return turn;
}

bool StepGesture(BotHand& hand, BotDrag& drag, Engine::Input& input, const Player::PlayerController* player,
                 double now, bool& ended)
{
    ended = false;
    // The drag goes first because it steers the hand itself. True means this frame was used by a
    // gesture, while ended tells whether it finished.
    if (drag.IsActive())
    {
        ended = drag.Step(hand, input, player, now);
        return true;
    }
    if (!hand.IsBusy()) return false;
    ended = hand.Step(input);
    return true;
}
} // namespace Kestrune::App
