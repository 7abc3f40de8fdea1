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
#include "engine/math/Vector3.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class Input;
}

namespace Kestrune::App
{
// A greedy player. Each time it is free to act (after a seeded rest, with the camera still) it reads
// the battle and does the first of these that applies:
// 1. tap the pad when the money covers its price and a safe area is free;
// 2. merge: drag a waiting button onto a safe area holding one of the same kind (a board button too);
// 3. place the strongest waiting button on the cell where the board is worth most, or, with the board
//    full, make room by dragging a weaker board button back to a free safe area;
// 4. call the next wave once its button has shown for a seeded moment;
// 5. move a board button to another cell when that raises the board's worth by RelocateGain;
// 6. tap the button whose click group is worth most to the lanes that want shots.
// It never calls a game operation: it acts with finger-0 pointer events at the screen points of what it
// touches, checking first that a cast through the point finds that very thing, and only while the game
// is InGame and not paused. When the overhead view hides the purchase area it flicks up to leave it.
class GreedyBot final : public Bot
{
public:
    // Seconds from one tap to the next (drawn for each tap).
    static constexpr float TapGapMin = 0.12f;
    static constexpr float TapGapMax = 0.25f;
    // Seconds of rest after a drag, a flick or a click, and before the first act of a battle.
    static constexpr float RestMin = 0.10f;
    static constexpr float RestMax = 0.25f;
    static constexpr float WakeMin = 0.20f;
    static constexpr float WakeMax = 0.45f;
    // Seconds between the next-wave button showing and its click.
    static constexpr float NextWaveDelayMin = 0.30f;
    static constexpr float NextWaveDelayMax = 0.90f;
    // Seconds a dragging finger takes from the lifted button to the drop point.
    static constexpr float TravelMin = 0.12f;
    static constexpr float TravelMax = 0.25f;
    // A board button moves only when that makes the board worth this many times more.
    static constexpr float RelocateGain = 1.3f;
    // Seconds between two looks for a better cell for a board button.
    static constexpr float RelocateCheckSeconds = 0.25f;
    // Seconds a drag of a button to a given target is not tried again.
    static constexpr float AttemptMemorySeconds = 4.0f;
    // Pixels a touched point keeps from the screen's edges.
    static constexpr float ScreenMargin = 8.0f;

    explicit GreedyBot(std::uint64_t seed);
    void BeforeFrame(GameHost& host) override;

private:
    struct Attempt
    {
        Engine::Ref<Core::GameButton> button;
        Engine::Ref<Core::SafeArea> area;
        BoardCell cell;
        double until = 0.0;
    };

    void Decide(Engine::Input& input, double now);
    bool TryBuy(Engine::Input& input, double now);
    void TapWorld(Engine::Input& input, double now, Engine::Vector2 point);
    bool TryMerge(Engine::Input& input, double now);
    bool TryPlace(Engine::Input& input, double now);
    bool TryNextWave(Engine::Input& input, double now);
    bool TryRelocate(Engine::Input& input, double now);
    bool TryTap(Engine::Input& input, double now);

    bool LeaveTopView(Engine::Input& input);
    bool StartDrag(Engine::Input& input, double now, Core::GameButton& button, Core::SafeArea* area,
                   BoardCell cell);
    void EndGesture(double now);

    bool IsUseful(int modelButton) const;
    bool Attempted(const Core::GameButton& button, const Core::SafeArea* area, BoardCell cell,
                   double now) const;
    void Remember(Core::GameButton& button, Core::SafeArea* area, BoardCell cell, double now);
    // Whether `value` beats `best`; equal values win by a seeded draw among the `ties` seen so far.
    bool Beats(float value, float best, int& ties);
    float Draw(float min, float max) { return _random.Range(min, max); }

    Engine::Random _random;
    BattleView _view;
    BoardModel _model;
    BotHand _hand;
    BotDrag _drag;
    std::vector<Attempt> _attempts;
    double _nextDecision = 0.0;
    double _nextRelocate = 0.0;
    double _nextWaveAt = -1.0;
    bool _restAfterGesture = false;
    bool _wasPlaying = false;
    bool _longFrames = false;
    CameraWatch _camera;
};
} // namespace Kestrune::App
