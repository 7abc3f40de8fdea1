#include "app/bot/HumanBot.h"

#include "app/GameHost.h"
#include "app/bot/BotAim.h"
#include "app/bot/BotTurn.h"
#include "app/bot/HumanPace.h"
#include "app/input/ScreenTargets.h"
#include "board/ButtonsManager.h"
#include "board/GameButton.h"
#include "board/PlayerController.h"
#include "board/SafeArea.h"
#include "board/StaticGameButton.h"
#include "core/GameManager.h"
#include "core/GameState.h"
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
std::unique_ptr<Bot> MakeHumanBot(std::uint64_t seed)
{
    return std::make_unique<HumanBot>(seed);
}

HumanBot::HumanBot(std::uint64_t seed) : _random(seed) {}

void HumanBot::BeforeFrame(GameHost& host)
{
    const BotTurn turn = BotTurn::Begin(host, _hand, _drag, _camera, _wasPlaying);
    if (!turn.playing) return;
    Engine::Input& input = *turn.input;
    const double now = turn.now;
    _longFrames = turn.longFrames;
    _lastNow = now;
    if (turn.newBattle)
    {
        // The first look comes after a reaction and a short pause (the player takes in the new battle);
        // the next pause is then drawn from the battle's start.
        _nextPause = now;
        _nextLook = now + Reaction();
        _nextPause = now + _random.Range(HumanPace::PauseEveryMin, HumanPace::PauseEveryMax);
        _lastTap = -1.0;
        _lastTapped = nullptr;
        _reacted = true;
    }
    if (!_view.Refresh()) return;
    bool ended = false;
    if (StepGesture(_hand, _drag, input, _view.Player(), now, ended))
    {
        if (ended) _nextLook = std::max(_nextLook, now + Reaction());
        return;
    }
    if (now < _nextLook || !turn.cameraStill) return;
    const Action action = Plan(input);
    if (action.kind == Kind::None)
    {
        _reacted = false;
        return;
    }
    if (!_reacted)
    {
        // Something came up: it is done a reaction later, as it is then.
        _reacted = true;
        _nextLook = now + Reaction();
        return;
    }
    Act(input, action, now);
}

HumanBot::Action HumanBot::Plan(const Engine::Input&)
{
    _view.Snapshot(_model);
    Action action;
    if (PlanBuy(action) || PlanMerge(action) || PlanPlace(action) || PlanNextWave(action) ||
        PlanMove(action) || PlanTap(action))
        return action;
    return {};
}

bool HumanBot::PlanFlick(Action& action) const
{
    if (!_view.IsTopViewOn()) return false;
    action.kind = Kind::Flick;
    return true;
}

bool HumanBot::PlanBuy(Action& action) const
{
    World::StaticGameButton* pad = _view.Pad();
    const Player::PlayerController* player = _view.Player();
    if (!pad || !player || !_view.CanBuy()) return false;
    // The price and the money show on the screen; when the overhead view hides the pad, a flick first.
    if (!BotAim::TryAim(*player, *pad, player->clickableLayer, HumanPace::ScreenMargin, action.point))
        return PlanFlick(action);
    action.kind = Kind::Buy;
    return true;
}

bool HumanBot::PlanMerge(Action& action) const
{
    const Core::ButtonsManager* manager = _view.Manager();
    const Player::PlayerController* player = _view.Player();
    if (!manager || !player) return false;
    for (int i = 0; i < _view.AreaCount(); ++i)
    {
        const Core::GameButton* held = _view.AreaButton(i);
        if (!held) continue;
        for (int j = i + 1; j < _view.AreaCount(); ++j)
        {
            Core::GameButton* other = _view.AreaButton(j);
            if (!other || !manager->CanMergeButtons(*held, *other)) continue;
            // Only what shows: both buttons must be on the screen where a finger can reach them.
            Engine::Vector2 seen;
            if (!BotAim::TryAim(*player, *held, player->buttonLayer, HumanPace::ScreenMargin, seen) ||
                !BotAim::TryAim(*player, *other, player->buttonLayer, HumanPace::ScreenMargin, action.point))
                continue;
            action.kind = Kind::Drag;
            action.button = other;
            action.area = _view.Area(i);
            return true;
        }
    }
    return false;
}

bool HumanBot::PlanPlace(Action& action)
{
    const Player::PlayerController* player = _view.Player();
    if (!player) return false;
    int pick = -1;
    for (int i = 0; i < _view.AreaCount(); ++i)
    {
        const Core::GameButton* b = _view.AreaButton(i);
        if (!b || _view.AreaShape(i) < 0) continue;
        Engine::Vector2 seen;
        if (!BotAim::TryAim(*player, *b, player->buttonLayer, HumanPace::ScreenMargin, seen)) continue;
        if (pick < 0 || b->ButtonValue() > _view.AreaButton(pick)->ButtonValue()) pick = i;
    }
    if (pick < 0) return false;
    Core::GameButton& waiting = *_view.AreaButton(pick);
    const int shape = _view.AreaShape(pick);
    // A cannon with nothing at its connect point is the obvious place, the one that shoots most for the
    // button first (a cannon that fires on every tap before one that fills a bar); else any free cell.
    bool found = false;
    float bestRate = 0.0f;
    for (int c = 0; c < _model.CannonCount(); ++c)
    {
        const float rate = _model.ShotRate(c, waiting.ButtonValue());
        if (_model.Fits(shape, _model.TouchOf(c)) && (!found || rate > bestRate))
        {
            action.cell = _model.TouchOf(c);
            bestRate = rate;
            found = true;
        }
    }
    // Else a cell whose connection rays join it to a button at a cannon (the rays show on the board), or
    // failing that any free cell; drawn at random among them, not weighed.
    for (int joined = 1; joined >= 0 && !found; --joined)
    {
        int candidates = 0;
        for (const BoardCell& cell : _model.Tiles())
            if (_model.Fits(shape, cell) &&
                (joined == 0 || JoinsACannon(shape, waiting.ButtonValue(), cell)) &&
                _random.Range(0, ++candidates) == 0)
            {
                action.cell = cell;
                found = true;
            }
    }
    if (!found ||
        !BotAim::TryAim(*player, waiting, player->buttonLayer, HumanPace::ScreenMargin, action.point))
        return false;
    action.kind = Kind::Drag;
    action.button = &waiting;
    action.area = nullptr;
    return true;
}

bool HumanBot::JoinsACannon(int shape, int value, BoardCell cell)
{
    const int added = _model.AddButton(shape, value, cell);
    if (added < 0) return false;
    // Its own tap reaches a cannon, or a tap that reaches a cannon clicks it too.
    bool joins = _model.TapValue(added) > 0.0f;
    for (int k = 0; k < added && !joins; ++k)
    {
        const auto group = _model.GroupOf(k);
        joins = std::find(group.begin(), group.end(), added) != group.end() && _model.TapValue(k) > 0.0f;
    }
    _model.RemoveLastButton();
    return joins;
}

bool HumanBot::PlanNextWave(Action& action) const
{
    const Engine::Button* next = _view.NextWaveButton();
    const Engine::RectTransform* rect = next ? next->Owner().GetComponent<Engine::RectTransform>() : nullptr;
    if (!rect) return false;
    action.point = ScreenTargets::RectCenter(*rect);
    if (!ScreenTargets::IsOnScreen(action.point, HumanPace::ScreenMargin)) return false;
    action.kind = Kind::NextWave;
    return true;
}

bool HumanBot::PlanMove(Action& action) const
{
    const Player::PlayerController* player = _view.Player();
    if (!player || !_view.AnyLaneWants() || _model.ButtonCount() == 0) return false;
    // The lane whose enemy comes closest, as anyone sees it on the screen.
    int urgent = -1;
    for (int c = 0; c < _model.CannonCount(); ++c)
        if (_model.WeightOf(c) > BattleView::RestingWeight * 1.5f &&
            (urgent < 0 || _model.WeightOf(c) > _model.WeightOf(urgent)))
            urgent = c;
    if (urgent < 0) return false;
    // A button that serves it already: nothing to move. Else the button that serves the lanes least
    // goes in front of its cannon, if that lane wants shots much more.
    int mover = -1;
    float moverNeed = 0.0f;
    for (int k = 0; k < _model.ButtonCount(); ++k)
    {
        std::array<float, BoardModel::MaxCannons> shares{};
        _model.TapValue(k, &shares);
        if (shares[static_cast<std::size_t>(urgent)] > 0.0f) return false;
        float need = 0.0f;
        for (int c = 0; c < _model.CannonCount(); ++c)
            if (shares[static_cast<std::size_t>(c)] > 0.0f) need = std::max(need, _model.WeightOf(c));
        if (!_model.Fits(_model.ShapeOf(k), _model.TouchOf(urgent), k)) continue;
        if (mover < 0 || need < moverNeed)
        {
            mover = k;
            moverNeed = need;
        }
    }
    if (mover < 0 || _model.WeightOf(urgent) < HumanPace::MoveUrgency * moverNeed) return false;
    Core::GameButton* button = _view.BoardButton(mover);
    if (!button ||
        !BotAim::TryAim(*player, *button, player->buttonLayer, HumanPace::ScreenMargin, action.point))
        return false;
    action.kind = Kind::Drag;
    action.button = button;
    action.area = nullptr;
    action.cell = _model.TouchOf(urgent);
    return true;
}

bool HumanBot::PlanTap(Action& action) const
{
    const Player::PlayerController* player = _view.Player();
    if (!player || !_view.AnyLaneWants()) return false;
    // The board as it is: the button whose tap now charges the wanting lanes most, among those it sees.
    float best = 0.0f;
    for (int k = 0; k < _model.ButtonCount(); ++k)
    {
        std::array<float, BoardModel::MaxCannons> shares{};
        const float worth = _model.TapValue(k, &shares);
        if (worth <= best) continue;
        bool wanted = false;
        for (int c = 0; c < _model.CannonCount(); ++c)
            wanted = wanted || (shares[static_cast<std::size_t>(c)] > 0.0f &&
                                _model.WeightOf(c) > BattleView::RestingWeight * 1.5f);
        const Core::GameButton* b = _view.BoardButton(k);
        Engine::Vector2 point;
        if (!wanted || !b ||
            !BotAim::TryAim(*player, *b, player->clickableLayer, HumanPace::ScreenMargin, point))
            continue;
        best = worth;
        action.kind = Kind::Tap;
        action.point = point;
        action.button = _view.BoardButton(k);
    }
    return action.kind == Kind::Tap;
}

void HumanBot::Act(Engine::Input& input, const Action& action, double now)
{
    switch (action.kind)
    {
    case Kind::None:
        return;
    case Kind::Flick:
        _lastTapped = nullptr;
        _hand.FlickUp(input);
        return;
    case Kind::NextWave:
        _lastTapped = nullptr;
        _hand.Tap(input, Miss(input, action.point));
        return;
    case Kind::Buy:
    case Kind::Tap:
    {
        // At most three taps a second, whatever the reactions drawn.
        if (_lastTap >= 0.0 && now < _lastTap + HumanPace::TapGapMin)
        {
            _nextLook = _lastTap + HumanPace::TapGapMin;
            return;
        }
        // Tapping on at the same button is one action kept up at the tapping pace; anything else is a new
        // choice and waits a reaction (both counted from this tap, not from the lift).
        const bool again = action.kind == Kind::Tap && action.button && action.button == _lastTapped;
        _lastTap = now;
        _lastTapped = action.kind == Kind::Tap ? action.button : Engine::Ref<Core::GameButton>();
        const Engine::Vector2 at = Miss(input, action.point);
        if (_longFrames)
            _hand.QuickTap(input, at);
        else
            _hand.Tap(input, at);
        _nextLook = now + (again ? Pause(HumanPace::TapGapMin) : Reaction());
        return;
    }
    case Kind::Drag:
    {
        _lastTapped = nullptr;
        Core::GameButton* button = action.button.Get();
        if (!button) return;
        const float travel = _random.Range(HumanPace::TravelMin, HumanPace::TravelMax);
        if (!_drag.Start(_hand, input, *button, Miss(input, action.point), action.area.Get(), action.cell,
                         travel, HumanPace::ScreenMargin, now))
            _nextLook = now + Reaction();
        return;
    }
    }
}

Engine::Vector2 HumanBot::Miss(const Engine::Input& input, Engine::Vector2 aimed)
{
    const Engine::Vector2 screen = input.ScreenSize();
    const float reach = HumanPace::AimErrorShare * std::min(screen.x, screen.y);
    // Evenly over the disc: the square root keeps the outer rings as likely as their area.
    const float r = reach * std::sqrt(_random.Value());
    const float angle = 6.2831853f * _random.Value();
    // The finger stays on the glass: a miss past the edge lands on the edge.
    return {std::clamp(aimed.x + r * std::cos(angle), 0.0f, screen.x),
            std::clamp(aimed.y + r * std::sin(angle), 0.0f, screen.y)};
}

double HumanBot::Reaction()
{
    return Pause(_random.Range(HumanPace::ReactionMin, HumanPace::ReactionMax));
}

double HumanBot::Pause(double seconds)
{
    if (_lastNow < _nextPause) return seconds;
    _nextPause = _lastNow + _random.Range(HumanPace::PauseEveryMin, HumanPace::PauseEveryMax);
    return seconds + _random.Range(HumanPace::PauseMin, HumanPace::PauseMax);
}
} // namespace Kestrune::App
