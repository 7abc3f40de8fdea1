#pragma once

#include "app/bot/BattleView.h"
#include "app/bot/BoardModel.h"
#include "app/bot/Bot.h"
#include "app/bot/BotDrag.h"
#include "app/bot/BotHand.h"
#include "app/bot/CameraWatch.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

#include <cstdint>

namespace Engine
{
class Input;
}

namespace Kestrune::App
{
// A player at a person's pace (its numbers: HumanPace). When something is there to do it first waits a
// reaction, then looks again and does the first of these that applies:
// 1. tap the pad when the money covers its price and a safe area is free (flicking out of the overhead
//    view first when that hides the pad);
// 2. merge two waiting buttons of one kind that it sees on the screen;
// 3. put the strongest waiting button it sees on a cannon's free connect cell, or else on a free cell
//    drawn at random;
// 4. call the next wave;
// 5. when the lane whose enemy comes closest has no button at its cannon, drag the board button that
//    serves the other lanes least in front of that cannon;
// 6. tap the board button whose tap is worth most to the lanes with enemies, on the board as it is.
// It never tries hypothetical boards (no looking ahead at where a button would be worth most), taps at most
// three times a second, lands each touch with a seeded aim error, and now and then pauses. Like the greedy
// bot it acts through finger-0 pointer events only, and only while the game is InGame and not paused.
class HumanBot final : public Bot
{
public:
    explicit HumanBot(std::uint64_t seed);
    void BeforeFrame(GameHost& host) override;

private:
    enum class Kind
    {
        None,
        Buy,
        Flick,
        Drag,
        NextWave,
        Tap
    };
    // What the bot decided to do, read off the screen before it acts.
    struct Action
    {
        Kind kind = Kind::None;
        Engine::Vector2 point;
        Engine::Ref<Core::GameButton> button;
        Engine::Ref<Core::SafeArea> area; // a drag's drop on a safe area; null: on the board at `cell`
        BoardCell cell;
    };

    Action Plan(const Engine::Input& input);
    bool PlanBuy(Action& action) const;
    bool PlanMerge(Action& action) const;
    bool PlanPlace(Action& action);
    // Whether a button of `shape` at `cell` would be in one click group with a button at a cannon's
    // connect cell (the model is left as it was).
    bool JoinsACannon(int shape, int value, BoardCell cell);
    bool PlanNextWave(Action& action) const;
    bool PlanMove(Action& action) const;
    bool PlanTap(Action& action) const;
    bool PlanFlick(Action& action) const;
    void Act(Engine::Input& input, const Action& action, double now);
    // The aimed point moved by the seeded aim error.
    Engine::Vector2 Miss(const Engine::Input& input, Engine::Vector2 aimed);
    // Seconds until the next look after an action: a reaction, lengthened by a pause when one is due.
    double Reaction();
    // `seconds`, lengthened by a short pause when one is due.
    double Pause(double seconds);

    Engine::Random _random;
    BattleView _view;
    BoardModel _model;
    BotHand _hand;
    BotDrag _drag;
    CameraWatch _camera;
    double _nextLook = 0.0;
    double _lastTap = -1.0;
    double _lastNow = 0.0;                     // unscaled seconds of this turn
    double _nextPause = 0.0;                   // when the next short pause is due
    Engine::Ref<Core::GameButton> _lastTapped; // the board button of the last action, when it was a tap
    // The reaction before the next action has been waited (set after each action; cleared when a look
    // finds nothing to do, so that whatever comes up next is met after a reaction of its own).
    bool _reacted = false;
    bool _wasPlaying = false;
    bool _longFrames = false;
};
} // namespace Kestrune::App
