#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace Kestrune::App
{
// A cell of the board plane: whole-number x and z, world units.
struct BoardCell
{
    int x = 0;
    int z = 0;
    constexpr bool operator==(const BoardCell&) const = default;
    constexpr BoardCell operator+(const BoardCell& o) const { return {x + o.x, z + o.z}; }
};

// The board as the bot sees it, in cells: the tiles, the buttons on them, the cells each button's
// connection rays end in, and the cannons with the cells their lines cross. It tells what a tap on a
// button is worth (the click group it clicks, charging every cannon whose touching button is in the
// group with the values of the group's buttons on that cannon's line) and what a board would be worth
// with a button added or moved, so hypothetical boards cost nothing in the scene.
//
// Every list keeps its capacity from one snapshot to the next: a warm model allocates nothing.
class BoardModel
{
public:
    // Most cannons a model holds (their lanes are bits of a mask).
    static constexpr int MaxCannons = 32;
    // Share of the lanes' best taps added to the best tap in BoardValue: what covering more lanes is worth.
    static constexpr float CoverageShare = 0.5f;

    BoardModel();

    // Forgets everything but the capacity.
    void Clear();

    // The tiles of the board; call once per snapshot, before anything else.
    void SetTiles(std::span<const BoardCell> tiles);
    bool IsTile(BoardCell cell) const;
    std::span<const BoardCell> Tiles() const { return _tiles; }

    // A kind of button as cells relative to its pivot: the cells it covers and the cells its connection
    // rays end in. Returns the shape's index.
    int AddShape(std::span<const BoardCell> cells, std::span<const BoardCell> reaches);

    // A cannon: the cell its connect point touches, the cells its line crosses, whether it fills a bar
    // of `maxFill` before it fires (otherwise every charge fires), and how much a shot in its lane is
    // wanted now (0: not at all). Returns its index, or -1 past MaxCannons.
    int AddCannon(BoardCell touch, std::span<const BoardCell> line, bool fillsFirst, int maxFill,
                  float weight);
    void SetWeight(int cannon, float weight);
    float WeightOf(int cannon) const { return _cannons[static_cast<std::size_t>(cannon)].weight; }
    int CannonCount() const { return static_cast<int>(_cannons.size()); }
    // The cell a cannon's connect point touches.
    BoardCell TouchOf(int cannon) const { return _cannons[static_cast<std::size_t>(cannon)].touch; }

    // A button on the board with its pivot at `pivot`; -1 when its cells are not free tiles.
    int AddButton(int shape, int value, BoardCell pivot);
    // Whether the shape fits with its pivot at `pivot`: every cell a tile that no button but `ignoring`
    // covers.
    bool Fits(int shape, BoardCell pivot, int ignoring = -1) const;
    // Takes the button added last out of the model again (a hypothetical placement).
    void RemoveLastButton();
    // Moves a button (the caller checked Fits with it ignored).
    void Move(int button, BoardCell pivot);
    // Takes a button off the board, or puts it back at its pivot; a button off the board is in no group.
    void SetOnBoard(int button, bool onBoard);
    int ButtonCount() const { return static_cast<int>(_buttons.size()); }
    BoardCell PivotOf(int button) const { return _buttons[static_cast<std::size_t>(button)].pivot; }
    int ShapeOf(int button) const { return _buttons[static_cast<std::size_t>(button)].shape; }
    int ValueOf(int button) const { return _buttons[static_cast<std::size_t>(button)].value; }

    // What a charge of `damage` is worth per tap to a cannon: the damage itself for one that fires every
    // charge (or whose bar a single charge fills), else the damage spread over the taps it takes to fill.
    float ShotRate(int cannon, int damage) const;
    // The worth of tapping a button: the weighted shot rates of every cannon its click group charges.
    // `perCannon`, when given, receives each cannon's share.
    float TapValue(int button, std::array<float, MaxCannons>* perCannon = nullptr) const;
    // The worth of a board: its best tap, plus CoverageShare of the sum over cannons of the best tap
    // each cannon can get.
    float BoardValue() const;
    // The buttons a tap on `button` clicks: it and everything its connections reach, each once.
    std::span<const int> GroupOf(int button) const;

private:
    struct Shape
    {
        int firstCell, cellCount, firstReach, reachCount;
    };
    struct Cannon
    {
        BoardCell touch;
        bool fillsFirst;
        int maxFill;
        float weight;
    };
    struct Button
    {
        int shape;
        int value;
        BoardCell pivot;
        bool onBoard;
    };

    int IndexOf(BoardCell cell) const;
    int OccupantOf(BoardCell cell) const;
    void Occupy(int button, bool occupy);
    std::uint32_t LanesOf(int button) const;
    void Walk(int button) const;

    int _minX = 0, _minZ = 0, _width = 0, _depth = 0;
    std::vector<BoardCell> _tiles;
    std::vector<std::uint8_t> _tile;      // per cell of the bounds
    std::vector<int> _occupant;           // per cell: the button covering it, or -1
    std::vector<std::uint32_t> _lineMask; // per cell: the cannons whose line crosses it
    std::vector<BoardCell> _shapeCells;
    std::vector<Shape> _shapes;
    std::vector<Cannon> _cannons;
    std::vector<Button> _buttons;
    // Scratch of the group walk.
    mutable std::vector<int> _stack;
    mutable std::vector<int> _group;
    mutable std::vector<std::uint32_t> _seen;
    mutable std::uint32_t _walkStamp = 0;
};
} // namespace Kestrune::App
