/*
 * Reads a running battle into a BoardModel and keeps the links from the model's numbers back to
 * scene objects. Refresh finds the scene's pieces and must have returned true before Snapshot is
 * called. Snapshot rebuilds the model in a fixed order: tiles, cannons, buttons, then lane
 * weights, where cannons need the tiles and lanes need the cannons' positions. Footprints are kept
 * for the battle and cannon lines while nothing moves, but shape and button numbers hold only for
 * the model of the last snapshot.
 */
#include "app/bot/BattleView.h"

#include "battle/cannons/Cannon.h"
#include "battle/cannons/PoolManager.h"
#include "battle/cannons/Projectile.h"
#include "battle/enemies/Enemy.h"
#include "battle/enemies/LoseWall.h"
#include "battle/health/Health.h"
#include "battle/hud/GameUI.h"
#include "battle/waves/Wave.h"
#include "battle/waves/WaveManager.h"
#include "board/ButtonConnection.h"
#include "board/ButtonsManager.h"
#include "board/GameButton.h"
#include "board/GridTile.h"
#include "board/PlayerController.h"
#include "board/SafeArea.h"
#include "board/StaticGameButton.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/pool/ObjectPool.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "modules/wallets/Wallet.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

namespace Kestrune::App
{
namespace
{
// Button kinds the view keeps shapes for (buttonIndex 0 to this, exclusive).
constexpr int MaxKinds = 64;
// Step, world units, of the walks along a cannon's connect ray and line.
constexpr float TouchStep = 0.05f;
// Cells are one unit wide, because CellOf rounds to whole numbers, so quarter steps cannot jump
// over a cell that a line along an axis crosses.
constexpr float LineStep = 0.25f;
// How far, world units across the lane, an enemy or a shot may be from a cannon's muzzle to be its.
constexpr float LaneHalfWidth = 0.5f;

// Rounds half away from zero like std::lround, without the library call (the view rounds about a million
// points a run). In double, v + 0.5 is exact for every float of this range, so truncating it is exact too.
int RoundToInt(float v)
{
    // Written as a negated comparison so that NaN, which fails every comparison, also takes this
    // branch along with values too large for the cast below.
    if (!(std::fabs(v) < 2.0e9f)) return static_cast<int>(std::lround(v));
    const double d = v;
    // Truncation drops the fraction towards zero, so each sign adds its half outwards: 2.5 becomes
    // 3 and -2.5 becomes -3.
    return d >= 0.0 ? static_cast<int>(d + 0.5) : -static_cast<int>(0.5 - d);
}

BoardCell CellOf(const Engine::Vector3& p)
{
    // Height is dropped: the board lies in x and z. A point at x 1.4, z -2.6 is in cell {1, -3}.
    return {RoundToInt(p.x), RoundToInt(p.z)};
}

// Replaces the contents of `out` with every T the scenes hold. It needs a current Runtime, which
// Refresh checks first.
template <class T> void Gather(std::vector<Engine::Ref<T>>& out)
{
    std::vector<T*> found;
    Engine::Runtime::Current().Scenes().FindAll(found);
    out.assign(found.begin(), found.end());
}
} // namespace

BattleView::BattleView()
{
    // Room for a large battle up front, so a snapshot of a wave bigger than the last allocates nothing.
    _cells.reserve(256);
    _boardButtons.reserve(64);
    _areaButtons.reserve(16);
    _areaShapes.reserve(16);
    _laneX.reserve(BoardModel::MaxCannons);
    _lineTiles.reserve(256);
    _lines.reserve(BoardModel::MaxCannons);
    _lineCells.reserve(BoardModel::MaxCannons * 48);
    _inFlight.reserve(BoardModel::MaxCannons);
    _foes.reserve(256);
    // Both tables are sized once and indexed by button kind; ShapeFor's range check against
    // MaxKinds relies on this size.
    _kinds.resize(MaxKinds);
    _kindShape.assign(MaxKinds, -1);
}

bool BattleView::IsLifted(const Core::GameButton& button)
{
    // A button without a collider counts as not lifted.
    const Engine::BoxCollider* collider = button.boxCollider.Get();
    return collider && !collider->Enabled();
}

bool BattleView::Refresh()
{
    Core::ButtonsManager* manager = Core::ButtonsManager::Instance();
    if (!manager || !Engine::Runtime::HasCurrent())
    {
        // Forgetting the manager makes the next call with a board look everything up again. The
        // other references stay as they were, so a false result means no Snapshot.
        _manager.Reset();
        return false;
    }
    // The manager's identity stands for the scene's, so tiles or cannons added later under the
    // same manager are not picked up.
    if (manager == _manager.Get()) return true;

    // A new battle scene: look its pieces up once.
    _manager = manager;
    const Engine::SceneManager& scenes = Engine::Runtime::Current().Scenes();
    Gather(_tiles);
    Gather(_cannons);
    _pad = scenes.FindFirst<World::StaticGameButton>();
    _player = scenes.FindFirst<Player::PlayerController>();
    _gameUI = scenes.FindFirst<UI::GameUI>();
    _wall = scenes.FindFirst<World::LoseWall>();
    // The pad's own list keeps its order, and an area's number is its place in that list. Without
    // a pad, the order is whatever the search returns.
    if (World::StaticGameButton* pad = _pad.Get())
        _areas = pad->safeAreas;
    else
        Gather(_areas);
    // Footprints measured in the last scene are dropped, so each kind is measured again from a
    // button of this one.
    std::fill(_kinds.begin(), _kinds.end(), KindShape{});
    return true;
}

void BattleView::Snapshot(BoardModel& model)
{
    model.Clear();
    // Clearing the model made its shape numbers meaningless. The measured footprints in _kinds
    // stay, so shapes are added again without reading the scene.
    std::fill(_kindShape.begin(), _kindShape.end(), -1);

    _cells.clear();
    for (const Engine::Ref<Core::GridTile>& tile : _tiles)
        if (const Core::GridTile* t = tile.Get()) _cells.push_back(CellOf(t->GetTransform().Position()));
    model.SetTiles(_cells);
    ReadCannons(model);

    // The board's buttons are the ones its tiles hold (a tile forgets a button that leaves it).
    _boardButtons.clear();
    for (const Engine::Ref<Core::GridTile>& tile : _tiles)
    {
        Core::GridTile* t = tile.Get();
        Core::GameButton* b = t ? t->CurrentGameButton() : nullptr;
        // Leaves out buttons that are hidden, that no longer name this tile as their place, or
        // that are being held up.
        if (!b || !b->Owner().ActiveInHierarchy() || b->Placeable() != t || IsLifted(*b)) continue;
        // Several tiles can hold the same button; it enters the model once, from the first of
        // them.
        if (std::find(_boardButtons.begin(), _boardButtons.end(), b) != _boardButtons.end()) continue;
        const int shape = ShapeFor(*b, model);
        if (shape < 0) continue;
        // Recorded only when the model took the button, so that places in _boardButtons keep
        // matching the model's button numbers.
        if (model.AddButton(shape, b->ButtonValue(), CellOf(b->GetTransform().Position())) >= 0)
            _boardButtons.emplace_back(b);
    }

    // Unlike the board's list, this one has an entry for each area, empty or not, so that it can
    // be indexed by area number.
    _areaButtons.resize(_areas.size());
    _areaShapes.resize(_areas.size());
    for (std::size_t i = 0; i < _areas.size(); ++i)
    {
        Core::SafeArea* area = _areas[i].Get();
        Core::GameButton* b = area ? area->CurrentGameButton() : nullptr;
        // A button lifted from its area counts as gone, and the area reads as empty in this
        // snapshot.
        if (b && (!b->Owner().ActiveInHierarchy() || IsLifted(*b))) b = nullptr;
        _areaButtons[i] = b;
        _areaShapes[i] = b ? ShapeFor(*b, model) : -1;
    }
    ReadLanes(model);
}

// Gives the model's shape for the button's kind through two caches: the footprint, measured once a
// battle from the first button of the kind, and the shape number, added once a snapshot. Later
// buttons are not measured, so all buttons of a kind must share one footprint. A kind outside the
// tables returns -1, and Snapshot leaves such a board button out.
int BattleView::ShapeFor(const Core::GameButton& button, BoardModel& model)
{
    const int kind = button.ButtonIndex();
    if (kind < 0 || kind >= MaxKinds) return -1;
    const auto k = static_cast<std::size_t>(kind);
    KindShape& shape = _kinds[k];
    if (!shape.known)
    {
        // Offsets from the pivot: where the footprint's cells are and where each connection ray ends.
        shape.known = true;
        for (const Engine::Ref<Engine::Transform>& point : button.checkPoints)
            if (point && shape.cellCount < MaxShapeCells)
                shape.cells[shape.cellCount++] = CellOf(point->LocalPosition());
        // With no check points the button covers just the cell of its pivot.
        if (shape.cellCount == 0) shape.cells[shape.cellCount++] = {0, 0};
        const Engine::Vector3 pivot = button.GetTransform().Position();
        for (const Engine::Ref<Core::ButtonConnection>& connection : button.Connections())
        {
            if (!connection || shape.reachCount >= MaxShapeReaches) continue;
            const Engine::Transform& t = connection->GetTransform();
            const Engine::Vector3 end = t.Position() + t.Forward() * Core::ButtonConnection::SearchDistance;
            // Subtracted before rounding, so the offset does not depend on where the button
            // stands. With the pivot at 10.4 and the end at 11.5 the offset is 1.1, so 1; rounding
            // each first would give 12 - 10 = 2.
            shape.reaches[shape.reachCount++] = CellOf(end - pivot);
        }
    }
    if (_kindShape[k] < 0)
        _kindShape[k] =
            model.AddShape(std::span(shape.cells.data(), static_cast<std::size_t>(shape.cellCount)),
                           std::span(shape.reaches.data(), static_cast<std::size_t>(shape.reachCount)));
    return _kindShape[k];
}

void BattleView::ReadCannons(BoardModel& model)
{
    // Here _cells holds the board's tiles. A cannon's touching cell and line depend on nothing but its
    // connect point and the tiles, which stay put through most of a battle, so they are walked again only
    // from the first cannon whose point moved, or all of them when the tiles changed.
    if (_cells != _lineTiles)
    {
        _lineTiles.assign(_cells.begin(), _cells.end());
        _lines.clear();
        _lineCells.clear();
    }
    _laneX.clear();
    // Counts only the cannons that are used, so one number serves as the place in _lines, in
    // _laneX and as the lane.
    std::size_t slot = 0;
    for (const Engine::Ref<World::Cannon>& ref : _cannons)
    {
        const World::Cannon* cannon = ref.Get();
        if (!cannon || !cannon->connectPoint || model.CannonCount() >= BoardModel::MaxCannons) continue;
        const Engine::Transform& point = *cannon->connectPoint;
        const Engine::Vector3 origin = point.Position();
        const Engine::Vector3 forward = point.Forward();
        if (slot < _lines.size() && (_lines[slot].origin != origin || _lines[slot].forward != forward))
        {
            // The lines' cells lie one after another in _lineCells, so a line cannot change length
            // without shifting those behind it. If the second of three lines with 10 cells each
            // moves, the cells are cut back to 10 and the second and third are walked again.
            _lineCells.resize(_lines[slot].first);
            _lines.resize(slot);
        }
        // No kept line for this slot: either it was never walked or it was just dropped above.
        if (slot == _lines.size())
        {
            CannonLine line{origin, forward, {}, _lineCells.size(), 0};
            // The touching button is the first board cell along the short connect ray.
            line.touch = {std::numeric_limits<int>::min() / 2, std::numeric_limits<int>::min() / 2};
            // The small margin keeps the last sample at the ray's end, which the rounding errors
            // of repeated adding could push just past the limit. If no tile is met, `touch` keeps
            // its far-off cell.
            for (float t = 0.0f; t <= World::Cannon::ConnectDistance + 1e-4f; t += TouchStep)
            {
                const BoardCell c = CellOf(origin + forward * t);
                if (model.IsTile(c))
                {
                    line.touch = c;
                    break;
                }
            }
            // The search for repeats starts at this line's own first cell. Neighbouring samples
            // often fall in one cell, which is kept once, but a cell shared with another cannon's
            // line must still be listed here.
            const auto lineBegin = static_cast<std::ptrdiff_t>(line.first);
            for (float t = 0.0f; t <= World::Cannon::LineLength + 1e-4f; t += LineStep)
            {
                const BoardCell c = CellOf(origin + forward * t);
                if (model.IsTile(c) &&
                    std::find(_lineCells.begin() + lineBegin, _lineCells.end(), c) == _lineCells.end())
                    _lineCells.push_back(c);
            }
            line.count = _lineCells.size() - line.first;
            _lines.push_back(line);
        }
        const CannonLine& line = _lines[slot++];
        model.AddCannon(line.touch, std::span<const BoardCell>(_lineCells).subspan(line.first, line.count),
                        cannon->cannonType == World::Cannon::CannonType::FillShoot, cannon->maxFill, 0.0f);
        // A lane lies where the shots appear, which need not be where the buttons connect; the
        // connect point stands in when there is no spawn point.
        _laneX.push_back(cannon->spawnPoint ? cannon->spawnPoint->Position().x : origin.x);
    }
}

int BattleView::LaneOf(float x) const
{
    int best = -1;
    float nearest = LaneHalfWidth;
    for (std::size_t i = 0; i < _laneX.size(); ++i)
    {
        const float d = std::fabs(_laneX[i] - x);
        // The limit itself counts, and a tie goes to the later cannon: with lanes at 0 and 1, x =
        // 0.5 is in lane 1, while x = 1.6 is in none and gives -1.
        if (d <= nearest)
        {
            nearest = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// Sets each lane's weight in three passes: collect the living enemies by lane, add up the damage
// in flight, then let that damage pay for enemies from the nearest on. The first enemy it cannot
// cover decides the weight.
void BattleView::ReadLanes(BoardModel& model)
{
    const std::size_t lanes = _laneX.size();
    _foes.clear();
    const World::WaveManager* waves = World::WaveManager::Instance();
    if (const World::Wave* wave = waves ? waves->CurrentWave() : nullptr)
    {
        for (const Engine::Ref<World::Enemy>& ref : wave->AllAliveEnemies())
        {
            const World::Enemy* enemy = ref.Get();
            if (!enemy || !enemy->Owner().ActiveInHierarchy()) continue;
            const Core::Health* health = enemy->health.Get();
            if (!health || !health->IsAlive()) continue;
            const Engine::Vector3 p = enemy->GetTransform().Position();
            const int lane = LaneOf(p.x);
            if (lane >= 0) _foes.push_back({lane, p.z, health->CurrentHealth(), enemy->speed});
        }
    }
    // Within a lane the lowest z comes first, which is the enemy closest to the wall. The paying
    // loop below depends on this order.
    std::sort(_foes.begin(), _foes.end(),
              [](const Foe& a, const Foe& b) { return a.lane != b.lane ? a.lane < b.lane : a.z < b.z; });

    // Shots still short of a lane's farthest enemy will hit one of its enemies, the nearest first.
    _inFlight.assign(lanes, 0.0f);
    const Core::PoolManager* pools = Core::PoolManager::Instance();
    if (const Engine::ObjectPool* pool = pools ? pools->ProjectilePool() : nullptr)
    {
        for (const auto& child : pool->Owner().Children())
        {
            if (!child->ActiveInHierarchy()) continue;
            const World::Projectile* shot = child->GetComponent<World::Projectile>();
            if (!shot) continue;
            const Engine::Vector3 p = child->GetTransform().Position();
            const int lane = LaneOf(p.x);
            if (lane < 0) continue;
            // Starting from minus infinity means that in a lane without enemies no shot passes the
            // test below.
            float farthest = -std::numeric_limits<float>::infinity();
            for (const Foe& f : _foes)
                if (f.lane == lane) farthest = std::max(farthest, f.z);
            // Half a unit of slack for a shot level with its target: with the farthest enemy at z
            // 12, a shot at 12.4 still counts and one at 12.5 has gone past.
            if (p.z < farthest + LaneHalfWidth)
                _inFlight[static_cast<std::size_t>(lane)] += static_cast<float>(shot->DamageAmount());
        }
    }

    const float wallZ = _wall ? _wall->GetTransform().Position().z : 0.0f;
    _anyLaneWants = false;
    for (std::size_t lane = 0; lane < lanes; ++lane)
    {
        float paid = _inFlight[lane];
        float weight = 0.0f;
        for (const Foe& f : _foes)
        {
            if (f.lane != static_cast<int>(lane)) continue;
            // Only whole enemies are paid for. With 30 damage in flight and healths of 20 and 15,
            // the first is covered, 10 is left over, and the second sets the weight as if unhurt.
            if (paid >= f.health)
            {
                paid -= f.health;
                continue;
            }
            // The lower bounds keep the time above zero for an enemy at or past the wall and avoid
            // dividing by zero for one that stands still.
            const float seconds = std::max(f.z - wallZ, 0.25f) / std::max(f.speed, 0.05f);
            const float urgency = UrgencySeconds / seconds;
            // An enemy 5 seconds away has urgency 2 and weight 8; at 10 seconds the weight is 1,
            // at 20 only 0.125.
            weight = urgency * urgency * urgency;
            break;
        }
        // Tested before the resting weight is added, since after that every lane would be above
        // zero.
        _anyLaneWants = _anyLaneWants || weight > 0.0f;
        model.SetWeight(static_cast<int>(lane), weight + RestingWeight);
    }
}

Core::GameButton* BattleView::BoardButton(int modelButton) const
{
    // Any number outside the last snapshot, such as -1, gives null instead of reading past the
    // list.
    if (modelButton < 0 || modelButton >= static_cast<int>(_boardButtons.size())) return nullptr;
    return _boardButtons[static_cast<std::size_t>(modelButton)].Get();
}

Core::SafeArea* BattleView::Area(int area) const
{
    if (area < 0 || area >= AreaCount()) return nullptr;
    return _areas[static_cast<std::size_t>(area)].Get();
}

Core::GameButton* BattleView::AreaButton(int area) const
{
    // Checked against the snapshot's own list, not AreaCount, because a Refresh can change the
    // areas before the next Snapshot resizes this one.
    if (area < 0 || area >= static_cast<int>(_areaButtons.size())) return nullptr;
    return _areaButtons[static_cast<std::size_t>(area)].Get();
}

int BattleView::AreaShape(int area) const
{
    if (area < 0 || area >= static_cast<int>(_areaShapes.size())) return -1;
    // Asks for the button again, so a reference that has become empty since the snapshot gives -1
    // and not its old shape.
    return AreaButton(area) ? _areaShapes[static_cast<std::size_t>(area)] : -1;
}

int BattleView::ShapeOfKind(int buttonIndex) const
{
    if (buttonIndex < 0 || buttonIndex >= static_cast<int>(_kindShape.size())) return -1;
    // Filled anew by each snapshot, so a kind has a shape here only if a button on the board or on
    // an area needed it in the last one.
    return _kindShape[static_cast<std::size_t>(buttonIndex)];
}

bool BattleView::CanBuy() const
{
    const World::StaticGameButton* pad = _pad.Get();
    if (!pad || !pad->moneyWallet || !pad->moneyWallet->Has(pad->CurrentPrice())) return false;
    // Reads the areas as they are now, not as in the snapshot. A lifted button that its area still
    // holds keeps that area taken here, although AreaButton reports none.
    for (const Engine::Ref<Core::SafeArea>& area : _areas)
        if (area && !area->CurrentGameButton()) return true;
    return false;
}

Engine::Button* BattleView::NextWaveButton() const
{
    const UI::GameUI* ui = _gameUI.Get();
    Engine::Button* button = ui ? ui->nextWaveButton.Get() : nullptr;
    // All three must hold before the button is handed out, so a caller needs only a null check
    // before clicking.
    if (!button || !button->Owner().ActiveInHierarchy() || !button->IsInteractable()) return nullptr;
    return button;
}

bool BattleView::IsTopViewOn() const
{
    const Player::PlayerController* player = _player.Get();
    const Engine::VirtualCamera* top = player ? player->topCamera.Get() : nullptr;
    // A missing player or camera reads as the view being off.
    return top && top->Owner().ActiveInHierarchy();
}
} // namespace Kestrune::App
