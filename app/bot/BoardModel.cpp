/*
 * Scores taps on a grid of cells using plain arrays. SetTiles fixes the bounds and sizes the
 * per-cell arrays; cannons then mark their lines in them and buttons the cells they cover.
 * TapValue walks from one button to those its reach cells land on, sums their values per cannon
 * and turns the sums into weighted rates, and BoardValue repeats that for each button on the
 * board. The walk keeps its results in mutable scratch lists, so even const calls overwrite each
 * other's results and must not run at once on one model.
 */
#include "app/bot/BoardModel.h"

#include <algorithm>
#include <limits>

namespace Kestrune::App
{
BoardModel::BoardModel()
{
    // Room for a large board up front, so a snapshot with more buttons than the last allocates nothing.
    _tiles.reserve(256);
    _tile.reserve(256);
    _occupant.reserve(256);
    _lineMask.reserve(256);
    _shapeCells.reserve(256);
    _shapes.reserve(64);
    _cannons.reserve(MaxCannons);
    _buttons.reserve(64);
    _stack.reserve(64);
    _group.reserve(64);
    _seen.reserve(64);
}

// The walk's marks and stamp stay as they are: the next Walk raises the stamp, so marks left by
// earlier buttons cannot match it.
void BoardModel::Clear()
{
    _minX = _minZ = _width = _depth = 0;
    _tiles.clear();
    _tile.clear();
    _occupant.clear();
    _lineMask.clear();
    _shapeCells.clear();
    _shapes.clear();
    _cannons.clear();
    _buttons.clear();
}

void BoardModel::SetTiles(std::span<const BoardCell> tiles)
{
    _tiles.assign(tiles.begin(), tiles.end());
    if (tiles.empty())
    {
        // With no width or depth IndexOf answers -1 for every cell, so the old contents of the
        // per-cell arrays are never read.
        _width = _depth = 0;
        return;
    }
    int maxX = std::numeric_limits<int>::min(), maxZ = std::numeric_limits<int>::min();
    _minX = _minZ = std::numeric_limits<int>::max();
    for (const BoardCell& t : tiles)
    {
        _minX = std::min(_minX, t.x);
        _minZ = std::min(_minZ, t.z);
        maxX = std::max(maxX, t.x);
        maxZ = std::max(maxZ, t.z);
    }
    // Both ends count, hence the + 1: tiles at (2,5) and (4,6) give width 3 and depth 2, six cells
    // in all.
    _width = maxX - _minX + 1;
    _depth = maxZ - _minZ + 1;
    const std::size_t cells = static_cast<std::size_t>(_width) * static_cast<std::size_t>(_depth);
    // Resizing also wipes occupants and line masks, which is why the tiles must be set before
    // cannons and buttons are added.
    _tile.assign(cells, 0);
    _occupant.assign(cells, -1);
    _lineMask.assign(cells, 0);
    for (const BoardCell& t : tiles)
        _tile[static_cast<std::size_t>(IndexOf(t))] = 1;
}

// Row-major index inside the bounds, or -1 outside them. With _minX -2, _minZ 3 and width 5, cell
// (1,4) becomes x 3, z 1 and index 8. An index of 0 or more only means inside the rectangle; holes
// in the board are told apart by _tile.
int BoardModel::IndexOf(BoardCell cell) const
{
    const int x = cell.x - _minX, z = cell.z - _minZ;
    if (x < 0 || z < 0 || x >= _width || z >= _depth) return -1;
    return z * _width + x;
}

bool BoardModel::IsTile(BoardCell cell) const
{
    const int i = IndexOf(cell);
    return i >= 0 && _tile[static_cast<std::size_t>(i)] != 0;
}

int BoardModel::OccupantOf(BoardCell cell) const
{
    const int i = IndexOf(cell);
    return i < 0 ? -1 : _occupant[static_cast<std::size_t>(i)];
}

// Covered cells and reach cells go into one shared list, back to back, and the shape keeps offsets
// rather than pointers, so it stays valid when the list grows.
int BoardModel::AddShape(std::span<const BoardCell> cells, std::span<const BoardCell> reaches)
{
    Shape shape{static_cast<int>(_shapeCells.size()), static_cast<int>(cells.size()), 0,
                static_cast<int>(reaches.size())};
    _shapeCells.insert(_shapeCells.end(), cells.begin(), cells.end());
    shape.firstReach = static_cast<int>(_shapeCells.size());
    _shapeCells.insert(_shapeCells.end(), reaches.begin(), reaches.end());
    _shapes.push_back(shape);
    return static_cast<int>(_shapes.size()) - 1;
}

int BoardModel::AddCannon(BoardCell touch, std::span<const BoardCell> line, bool fillsFirst, int maxFill,
                          float weight)
{
    // The cap keeps the shift below within the 32 bits of the mask; the last index allowed is 31.
    if (static_cast<int>(_cannons.size()) >= MaxCannons) return -1;
    const int index = static_cast<int>(_cannons.size());
    _cannons.push_back({touch, fillsFirst, maxFill, weight});
    for (const BoardCell& c : line)
    {
        const int i = IndexOf(c);
        // Line cells outside the bounds are skipped, since no button can stand there. Or-ing the
        // bit makes a repeated cell harmless.
        if (i >= 0) _lineMask[static_cast<std::size_t>(i)] |= std::uint32_t{1} << index;
    }
    return index;
}

void BoardModel::SetWeight(int cannon, float weight)
{
    if (cannon >= 0 && cannon < CannonCount()) _cannons[static_cast<std::size_t>(cannon)].weight = weight;
}

bool BoardModel::Fits(int shape, BoardCell pivot, int ignoring) const
{
    const Shape& s = _shapes[static_cast<std::size_t>(shape)];
    for (int k = 0; k < s.cellCount; ++k)
    {
        const BoardCell c = pivot + _shapeCells[static_cast<std::size_t>(s.firstCell + k)];
        if (!IsTile(c)) return false;
        const int o = OccupantOf(c);
        // An empty cell is -1, the same as the default for ignoring, so the o >= 0 test must
        // decide emptiness first.
        if (o >= 0 && o != ignoring) return false;
    }
    return true;
}

void BoardModel::Occupy(int button, bool occupy)
{
    const Button& b = _buttons[static_cast<std::size_t>(button)];
    const Shape& s = _shapes[static_cast<std::size_t>(b.shape)];
    for (int k = 0; k < s.cellCount; ++k)
    {
        const int i = IndexOf(b.pivot + _shapeCells[static_cast<std::size_t>(s.firstCell + k)]);
        // Buttons enter through Fits, but Move does not check its pivot, so cells outside the
        // bounds are passed over.
        if (i < 0) continue;
        int& slot = _occupant[static_cast<std::size_t>(i)];
        if (occupy)
            slot = button;
        else if (slot == button)
            slot = -1;
    }
}

int BoardModel::AddButton(int shape, int value, BoardCell pivot)
{
    // The range check comes first because Fits indexes _shapes without one.
    if (shape < 0 || shape >= static_cast<int>(_shapes.size()) || !Fits(shape, pivot)) return -1;
    _buttons.push_back({shape, value, pivot, true});
    const int index = static_cast<int>(_buttons.size()) - 1;
    Occupy(index, true);
    return index;
}

void BoardModel::RemoveLastButton()
{
    if (_buttons.empty()) return;
    // The cells must be freed while the button is still in the list, because Occupy reads its
    // shape and pivot from there.
    SetOnBoard(ButtonCount() - 1, false);
    _buttons.pop_back();
}

void BoardModel::Move(int button, BoardCell pivot)
{
    Button& b = _buttons[static_cast<std::size_t>(button)];
    // Occupy finds the cells from the current pivot, so the old ones are freed before the pivot
    // changes and the new ones marked after. Old and new footprints may overlap.
    if (b.onBoard) Occupy(button, false);
    b.pivot = pivot;
    if (b.onBoard) Occupy(button, true);
}

void BoardModel::SetOnBoard(int button, bool onBoard)
{
    Button& b = _buttons[static_cast<std::size_t>(button)];
    if (b.onBoard == onBoard) return;
    if (b.onBoard) Occupy(button, false);
    b.onBoard = onBoard;
    if (onBoard) Occupy(button, true);
}

// Bit c is set when cannon c's line crosses at least one covered cell, so a button lying along a
// line for several cells still counts once.
std::uint32_t BoardModel::LanesOf(int button) const
{
    const Button& b = _buttons[static_cast<std::size_t>(button)];
    const Shape& s = _shapes[static_cast<std::size_t>(b.shape)];
    std::uint32_t lanes = 0;
    for (int k = 0; k < s.cellCount; ++k)
    {
        const int i = IndexOf(b.pivot + _shapeCells[static_cast<std::size_t>(s.firstCell + k)]);
        if (i >= 0) lanes |= _lineMask[static_cast<std::size_t>(i)];
    }
    return lanes;
}

void BoardModel::Walk(int button) const
{
    // Directed, like the click walk: what the tapped button's rays reach, then what theirs reach.
    _group.clear();
    // New entries start at 0, a value the stamp never has during a walk, so they read as not
    // visited.
    if (_seen.size() < _buttons.size()) _seen.resize(_buttons.size(), 0);
    // Raising the stamp forgets the last walk without clearing _seen. When the counter wraps to 0,
    // old marks could match again, so they are wiped and counting restarts at 1.
    if (++_walkStamp == 0)
    {
        std::fill(_seen.begin(), _seen.end(), 0);
        _walkStamp = 1;
    }
    if (!_buttons[static_cast<std::size_t>(button)].onBoard) return;
    _stack.clear();
    _stack.push_back(button);
    _seen[static_cast<std::size_t>(button)] = _walkStamp;
    while (!_stack.empty())
    {
        const int next = _stack.back();
        _stack.pop_back();
        _group.push_back(next);
        const Button& b = _buttons[static_cast<std::size_t>(next)];
        const Shape& s = _shapes[static_cast<std::size_t>(b.shape)];
        for (int k = 0; k < s.reachCount; ++k)
        {
            const int o = OccupantOf(b.pivot + _shapeCells[static_cast<std::size_t>(s.firstReach + k)]);
            if (o < 0 || _seen[static_cast<std::size_t>(o)] == _walkStamp) continue;
            // Marked when pushed, not when popped; otherwise a button reached from two others
            // would enter the group twice.
            _seen[static_cast<std::size_t>(o)] = _walkStamp;
            _stack.push_back(o);
        }
    }
}

// The span views the shared scratch list, so it holds only until the next GroupOf, TapValue or
// BoardValue call.
std::span<const int> BoardModel::GroupOf(int button) const
{
    Walk(button);
    return _group;
}

float BoardModel::ShotRate(int cannon, int damage) const
{
    if (damage <= 0) return 0.0f;
    const Cannon& c = _cannons[static_cast<std::size_t>(cannon)];
    if (!c.fillsFirst || damage >= c.maxFill) return static_cast<float>(damage);
    // Division rounded up: a bar of 10 charged by 4 takes (10 + 4 - 1) / 4 = 3 taps, so the rate
    // is 4 / 3, about 1.33.
    const int taps = (c.maxFill + damage - 1) / damage;
    return static_cast<float>(damage) / static_cast<float>(taps);
}

float BoardModel::TapValue(int button, std::array<float, MaxCannons>* perCannon) const
{
    if (perCannon) perCannon->fill(0.0f);
    Walk(button);
    if (_group.empty()) return 0.0f;
    std::array<int, MaxCannons> charge{};
    for (const int g : _group)
    {
        const std::uint32_t lanes = LanesOf(g);
        // Each button's whole value goes to every cannon whose line it covers; it is not split
        // between them.
        for (int c = 0; c < CannonCount(); ++c)
            if (lanes & (std::uint32_t{1} << c)) charge[static_cast<std::size_t>(c)] += ValueOf(g);
    }
    float total = 0.0f;
    for (int c = 0; c < CannonCount(); ++c)
    {
        const Cannon& cannon = _cannons[static_cast<std::size_t>(c)];
        const int touching = OccupantOf(cannon.touch);
        // The marks of the walk above double as a group membership test. A cannon whose touch cell
        // is empty, or held by a button outside the group, gets nothing, whatever its charge.
        if (touching < 0 || _seen[static_cast<std::size_t>(touching)] != _walkStamp) continue;
        const float share = cannon.weight * ShotRate(c, charge[static_cast<std::size_t>(c)]);
        total += share;
        if (perCannon) (*perCannon)[static_cast<std::size_t>(c)] = share;
    }
    return total;
}

float BoardModel::BoardValue() const
{
    float best = 0.0f;
    std::array<float, MaxCannons> lanesBest{};
    std::array<float, MaxCannons> shares{};
    for (int b = 0; b < ButtonCount(); ++b)
    {
        if (!_buttons[static_cast<std::size_t>(b)].onBoard) continue;
        // TapValue refills shares on each call, zeros included, so no share carries over from the
        // button before.
        best = std::max(best, TapValue(b, &shares));
        for (int c = 0; c < CannonCount(); ++c)
            lanesBest[static_cast<std::size_t>(c)] =
                std::max(lanesBest[static_cast<std::size_t>(c)], shares[static_cast<std::size_t>(c)]);
    }
    float coverage = 0.0f;
    for (int c = 0; c < CannonCount(); ++c)
        coverage += lanesBest[static_cast<std::size_t>(c)];
    // With taps giving two cannons 6 and 0, or 2 and 4, the best tap is 6 and the best per lane 6
    // and 4, so the board is worth 6 + 0.5 * 10 = 11.
    return best + CoverageShare * coverage;
}
} // namespace Kestrune::App
