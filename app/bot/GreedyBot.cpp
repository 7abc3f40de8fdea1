/*
 * Plays a battle one touch gesture at a time. BeforeFrame refreshes the view and carries on a
 * gesture under way; with none, the rest over and the camera still, Decide copies the battle into
 * the model and tries its steps in order until one uses the finger. Steps that weigh a change make
 * it on the shared model and undo it before acting. _nextDecision and _restAfterGesture carry the
 * pacing from one gesture to the next, and _attempts keeps a drag from being repeated too soon.
 */
#include "app/bot/GreedyBot.h"

#include "app/GameHost.h"
#include "app/bot/BotAim.h"
#include "app/bot/BotTurn.h"
#include "app/input/ScreenTargets.h"
#include "board/ButtonsManager.h"
#include "board/GameButton.h"
#include "board/PlayerController.h"
#include "board/SafeArea.h"
#include "board/StaticGameButton.h"
#include "core/GameManager.h"
#include "core/GameState.h"
#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Kestrune::App
{
namespace
{
// Most attempts the bot remembers.
constexpr std::size_t AttemptCapacity = 32;
// Relative difference below which two worths are equal.
constexpr float TieTolerance = 1e-4f;
} // namespace

std::unique_ptr<Bot> MakeGreedyBot(std::uint64_t seed)
{
    return std::make_unique<GreedyBot>(seed);
}

// Draw and Beats share this one generator, so adding, removing or reordering a draw changes the
// later timings and tie breaks for the same seed.
GreedyBot::GreedyBot(std::uint64_t seed) : _random(seed)
{
    _attempts.reserve(AttemptCapacity);
}

void GreedyBot::BeforeFrame(GameHost& host)
{
    const BotTurn turn = BotTurn::Begin(host, _hand, _drag, _camera, _wasPlaying);
    if (!turn.playing) return;
    Engine::Input& input = *turn.input;
    const double now = turn.now;
    _longFrames = turn.longFrames;
    if (turn.newBattle)
    {
        // Every timer starts afresh.
        _nextDecision = now + Draw(WakeMin, WakeMax);
        _nextRelocate = now;
        _nextWaveAt = -1.0;
        // Expiry times from a run whose clock was further ahead would block the same drags for far
        // longer than AttemptMemorySeconds.
        _attempts.clear();
    }
    // Comes before StepGesture, which is handed the view's player.
    if (!_view.Refresh()) return;
    bool ended = false;
    if (StepGesture(_hand, _drag, input, _view.Player(), now, ended))
    {
        if (ended) EndGesture(now);
        // The frame in which a gesture ends is used up too; the next decision comes in a later
        // frame at the earliest.
        return;
    }
    if (now < _nextDecision || !turn.cameraStill) return;
    Decide(input, now);
}

void GreedyBot::Decide(Engine::Input& input, double now)
{
    // The steps below use one index for a button in the model and in the view's BoardButton, so
    // the snapshot has to be fresh before any of them runs.
    _view.Snapshot(_model);
    std::erase_if(_attempts, [now](const Attempt& a) { return a.until <= now || !a.button; });
    // A step returns true once it has used the finger, even if only for a flick out of the
    // overhead view, and the short circuit then keeps the later steps from starting a second
    // gesture.
    if (TryBuy(input, now) || TryMerge(input, now) || TryPlace(input, now) || TryNextWave(input, now) ||
        TryRelocate(input, now))
        return;
    TryTap(input, now);
}

bool GreedyBot::TryBuy(Engine::Input& input, double now)
{
    World::StaticGameButton* pad = _view.Pad();
    const Player::PlayerController* player = _view.Player();
    if (!pad || !player || !_view.CanBuy()) return false;
    Engine::Vector2 point;
    if (!BotAim::TryAim(*player, *pad, player->clickableLayer, ScreenMargin, point))
        return LeaveTopView(input);
    // Set before TapWorld, which reads it at once when frames are long.
    _restAfterGesture = true;
    TapWorld(input, now, point);
    return true;
}

// Goes through the pairs until a drag starts: a pair tried lately or one whose drag cannot start
// is passed over, so one unreachable button does not hold up the other merges.
bool GreedyBot::TryMerge(Engine::Input& input, double now)
{
    const Core::ButtonsManager* manager = _view.Manager();
    if (!manager) return false;
    // Two waiting buttons: the later one goes onto the earlier area, keeping the pad's next area free.
    for (int i = 0; i < _view.AreaCount(); ++i)
    {
        const Core::GameButton* held = _view.AreaButton(i);
        if (!held) continue;
        for (int j = i + 1; j < _view.AreaCount(); ++j)
        {
            Core::GameButton* other = _view.AreaButton(j);
            if (!other || !manager->CanMergeButtons(*held, *other)) continue;
            if (Attempted(*other, _view.Area(i), {}, now)) continue;
            if (StartDrag(input, now, *other, _view.Area(i), {})) return true;
        }
    }
    // A board button of the same kind as a waiting one joins it on its area.
    for (int i = 0; i < _view.AreaCount(); ++i)
    {
        const Core::GameButton* held = _view.AreaButton(i);
        if (!held) continue;
        for (int k = 0; k < _model.ButtonCount(); ++k)
        {
            Core::GameButton* onBoard = _view.BoardButton(k);
            if (!onBoard || !manager->CanMergeButtons(*held, *onBoard)) continue;
            if (Attempted(*onBoard, _view.Area(i), {}, now)) continue;
            if (StartDrag(input, now, *onBoard, _view.Area(i), {})) return true;
        }
    }
    return false;
}

bool GreedyBot::TryPlace(Engine::Input& input, double now)
{
    // The strongest waiting button first (the earlier area on equal values).
    std::uint32_t tried = 0;
    // The bits of `tried` stand for areas, and a 32-bit mask has room for 32; a shift beyond that
    // would be undefined.
    const int areas = std::min(_view.AreaCount(), 32);
    for (int round = 0; round < areas; ++round)
    {
        int pick = -1;
        for (int i = 0; i < areas; ++i)
        {
            const Core::GameButton* b = _view.AreaButton(i);
            if ((tried & (std::uint32_t{1} << i)) || !b || _view.AreaShape(i) < 0) continue;
            if (pick < 0 || b->ButtonValue() > _view.AreaButton(pick)->ButtonValue()) pick = i;
        }
        if (pick < 0) return false;
        tried |= std::uint32_t{1} << pick;
        Core::GameButton& waiting = *_view.AreaButton(pick);
        const int shape = _view.AreaShape(pick);

        float best = 0.0f;
        int ties = 0;
        bool found = false;
        BoardCell cell;
        for (const BoardCell& c : _model.Tiles())
        {
            if (!_model.Fits(shape, c) || Attempted(waiting, nullptr, c, now)) continue;
            // Each trial adds the button, values the whole board and takes the button off again,
            // so that the next cell is judged against the same board.
            _model.AddButton(shape, waiting.ButtonValue(), c);
            const float worth = _model.BoardValue();
            _model.RemoveLastButton();
            // The first cell is taken whatever its worth, so a button is placed even where the
            // board gains nothing.
            if (!found)
            {
                found = true;
                best = worth;
                cell = c;
                ties = 1;
            }
            else if (Beats(worth, best, ties))
            {
                best = worth;
                cell = c;
            }
        }
        // Returns even when the drag cannot start; weaker waiting buttons get their turn only when
        // this one has no cell left to try.
        if (found) return StartDrag(input, now, waiting, nullptr, cell);

        // No room: a weaker board button goes back to a free area, and the stronger one takes its cell next.
        int weakest = -1;
        // Also reached when the cells that fit were all tried lately. Only a strictly weaker
        // button makes way: for a waiting 4 and board values 4, 2 and 1, the 1 goes. Equal buttons
        // stay, as swapping them would gain nothing.
        for (int k = 0; k < _model.ButtonCount(); ++k)
            if (_model.ValueOf(k) < waiting.ButtonValue() &&
                (weakest < 0 || _model.ValueOf(k) < _model.ValueOf(weakest)))
                weakest = k;
        Core::GameButton* weak = _view.BoardButton(weakest);
        if (!weak) continue;
        for (int i = 0; i < _view.AreaCount(); ++i)
            if (!_view.AreaButton(i) && _view.Area(i) && !Attempted(*weak, _view.Area(i), {}, now))
                return StartDrag(input, now, *weak, _view.Area(i), {});
    }
    return false;
}

bool GreedyBot::TryNextWave(Engine::Input& input, double now)
{
    const Engine::Button* next = _view.NextWaveButton();
    if (!next)
    {
        _nextWaveAt = -1.0;
        return false;
    }
    // A negative time means no click is planned. The delay runs from the first decision that gets
    // this far and sees the button: seen at 10.0 with a draw of 0.5, it is clicked by the first
    // such decision from 10.5 on.
    if (_nextWaveAt < 0.0) _nextWaveAt = now + Draw(NextWaveDelayMin, NextWaveDelayMax);
    if (now < _nextWaveAt) return false;
    const Engine::RectTransform* rect = next->Owner().GetComponent<Engine::RectTransform>();
    if (!rect) return false;
    const Engine::Vector2 point = ScreenTargets::RectCenter(*rect);
    if (!ScreenTargets::IsOnScreen(point, ScreenMargin)) return false;
    _hand.Tap(input, point);
    _restAfterGesture = true;
    _nextWaveAt = -1.0;
    return true;
}

bool GreedyBot::TryRelocate(Engine::Input& input, double now)
{
    if (!_view.AnyLaneWants() || now < _nextRelocate) return false;
    // Moved on before the search, so that a search that finds nothing also waits; trying each
    // button on each tile runs at most about four times a second.
    _nextRelocate = now + RelocateCheckSeconds;
    // Only moves that beat the board as it is by RelocateGain count; the best of them is made.
    const float threshold = _model.BoardValue() * RelocateGain + TieTolerance;
    float best = 0.0f;
    int ties = 0;
    int mover = -1;
    BoardCell cell;
    for (int k = 0; k < _model.ButtonCount(); ++k)
    {
        const Core::GameButton* b = _view.BoardButton(k);
        if (!b) continue;
        const BoardCell from = _model.PivotOf(k);
        for (const BoardCell& c : _model.Tiles())
        {
            if (c == from || !_model.Fits(_model.ShapeOf(k), c, k) || Attempted(*b, nullptr, c, now))
                continue;
            _model.Move(k, c);
            const float worth = _model.BoardValue();
            // Put back before any test can skip the rest, or the following trials would start from
            // a changed board.
            _model.Move(k, from);
            // A board worth 10 needs about 13 to count. For a board worth 0 the gain factor asks
            // for nothing, and the tolerance in the threshold alone keeps out moves that are worth
            // 0 as well.
            if (worth < threshold) continue;
            if (mover < 0)
            {
                ties = 1;
            }
            else if (!Beats(worth, best, ties))
            {
                continue;
            }
            best = worth;
            mover = k;
            cell = c;
        }
    }
    if (mover < 0) return false;
    return StartDrag(input, now, *_view.BoardButton(mover), nullptr, cell);
}

bool GreedyBot::IsUseful(int modelButton) const
{
    // A tap is worth making only when it charges a lane that wants shots.
    std::array<float, BoardModel::MaxCannons> shares{};
    _model.TapValue(modelButton, &shares);
    // A share alone is not enough: the lane must also weigh more than one and a half times the
    // resting weight, so a tap that only feeds lanes at rest is refused.
    for (int c = 0; c < _model.CannonCount(); ++c)
        if (shares[static_cast<std::size_t>(c)] > 0.0f &&
            _model.WeightOf(c) > BattleView::RestingWeight * 1.5f)
            return true;
    return false;
}

bool GreedyBot::TryTap(Engine::Input& input, double now)
{
    const Player::PlayerController* player = _view.Player();
    if (!player || !_view.AnyLaneWants()) return false;
    // Best first; a button the finger cannot reach is passed over for the next best.
    std::uint64_t skipped = 0;
    // `skipped` has one bit for each button, hence the limit of 64. Each failed aim sets a bit,
    // and the next pass picks the best of those left.
    for (int attempt = 0; attempt < _model.ButtonCount() && attempt < 64; ++attempt)
    {
        float best = 0.0f;
        int ties = 0;
        int pick = -1;
        for (int k = 0; k < _model.ButtonCount() && k < 64; ++k)
        {
            if (skipped & (std::uint64_t{1} << k)) continue;
            const float worth = _model.TapValue(k);
            if (worth <= 0.0f) continue;
            if (pick < 0)
            {
                pick = k;
                best = worth;
                ties = 1;
            }
            else if (Beats(worth, best, ties))
            {
                pick = k;
                best = worth;
            }
        }
        // Ends the search when the best button left is not useful, without looking at those worth
        // less.
        if (pick < 0 || !IsUseful(pick)) return false;
        const Core::GameButton* b = _view.BoardButton(pick);
        Engine::Vector2 point;
        if (b && BotAim::TryAim(*player, *b, player->clickableLayer, ScreenMargin, point))
        {
            // Keeps TapWorld and EndGesture from adding a rest on top of the tap gap set below.
            _restAfterGesture = false;
            TapWorld(input, now, point);
            // Taps in a row keep their own pace, whatever the frame length: the next is due a gap after
            // this one was due, not after the frame that made it.
            const double due = _nextDecision > now - TapGapMax ? _nextDecision : now;
            // Due at 10.00 and made at 10.05, a draw of 0.15 gives 10.15, not 10.20. A decision
            // due at 9.50 is later than TapGapMax allows and counts from now, so a long wait is
            // not made up with a burst of taps.
            _nextDecision = due + Draw(TapGapMin, TapGapMax);
            return true;
        }
        skipped |= std::uint64_t{1} << pick;
    }
    return false;
}

void GreedyBot::TapWorld(Engine::Input& input, double now, Engine::Vector2 point)
{
    if (!_longFrames)
    {
        _hand.Tap(input, point);
        return;
    }
    // The player input finds what is under the finger at its release, in the same frame.
    _hand.QuickTap(input, point);
    // This tap is already down and up, so the rest that EndGesture gives to other gestures is set
    // here.
    if (_restAfterGesture) _nextDecision = std::max(_nextDecision, now + Draw(RestMin, RestMax));
}

// Callers set `ties` to 1 with their first candidate. The tolerance grows with `best` but not
// below that for 1: about 0.005 at 50 and 0.0001 at 0.2. The second equal value wins with a chance
// of 1/2 and the third with 1/3, which leaves all three equally likely in the end.
bool GreedyBot::Beats(float value, float best, int& ties)
{
    const float tolerance = TieTolerance * std::max(1.0f, std::fabs(best));
    if (value > best + tolerance)
    {
        ties = 1;
        return true;
    }
    if (value < best - tolerance) return false;
    ++ties;
    return _random.Range(0, ties) == 0;
}

// False means that the overhead view is not the obstacle and the finger was not used, so callers
// can return this result as their own.
bool GreedyBot::LeaveTopView(Engine::Input& input)
{
    if (!_view.IsTopViewOn()) return false;
    _hand.FlickUp(input);
    _restAfterGesture = true;
    return true;
}

// The target is `area`, or `cell` when `area` is null. Both ways out through LeaveTopView skip
// Remember, so the same drag may be tried again as soon as the view has changed.
bool GreedyBot::StartDrag(Engine::Input& input, double now, Core::GameButton& button, Core::SafeArea* area,
                          BoardCell cell)
{
    const Player::PlayerController* player = _view.Player();
    if (!player) return false;
    Engine::Vector2 from;
    if (!BotAim::TryAim(*player, button, player->buttonLayer, ScreenMargin, from)) return LeaveTopView(input);
    const float travel = Draw(TravelMin, TravelMax);
    if (!_drag.Start(_hand, input, button, from, area, cell, travel, ScreenMargin, now))
        return LeaveTopView(input);
    // Noted at the start, before the outcome is known: if the drop fails, the next decisions turn
    // to other targets instead of repeating it.
    Remember(button, area, cell, now);
    _restAfterGesture = true;
    return true;
}

void GreedyBot::EndGesture(double now)
{
    // The later time wins, so a rest never brings a decision forward.
    if (_restAfterGesture) _nextDecision = std::max(_nextDecision, now + Draw(RestMin, RestMax));
}

bool GreedyBot::Attempted(const Core::GameButton& button, const Core::SafeArea* area, BoardCell cell,
                          double now) const
{
    // With an area as target the cell is ignored; it is compared only for drags to the board,
    // where `area` is null.
    for (const Attempt& a : _attempts)
        if (a.until > now && a.button == &button && a.area.Get() == area && (area || a.cell == cell))
            return true;
    return false;
}

void GreedyBot::Remember(Core::GameButton& button, Core::SafeArea* area, BoardCell cell, double now)
{
    // Entries are added in time order with the same lifetime, so the first is the one that would
    // expire soonest.
    if (_attempts.size() >= AttemptCapacity) _attempts.erase(_attempts.begin());
    _attempts.push_back({&button, area, cell, now + AttemptMemorySeconds});
}
} // namespace Kestrune::App
