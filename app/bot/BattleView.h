#pragma once

#include "app/bot/BoardModel.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <array>
#include <vector>

namespace Engine
{
class Button;
}

namespace Kestrune::Core
{
class ButtonsManager;
class GameButton;
class GridTile;
class SafeArea;
} // namespace Kestrune::Core

namespace Kestrune::World
{
class Cannon;
class LoseWall;
class StaticGameButton;
} // namespace Kestrune::World

namespace Kestrune::UI
{
class GameUI;
}

namespace Kestrune::Player
{
class PlayerController;
}

namespace Kestrune::App
{
// What the bot reads of a battle scene, as a player reads the screen: the board as a BoardModel, the
// buttons waiting on the safe areas, the pad and what it costs, the next-wave button and how much each
// lane wants shots. It only reads; nothing here changes the game.
//
// The pieces are looked up once per battle scene (a new buttons manager means a new scene); a snapshot
// then reads only those pieces, the current wave's enemies and the projectile pool.
class BattleView
{
public:
    // A lane's weight is (UrgencySeconds / s)^3, s being the seconds its nearest enemy not yet paid for
    // by the shots in flight needs to reach the wall: the steep power makes the earliest deadline win
    // over a faster cannon elsewhere.
    static constexpr float UrgencySeconds = 10.0f;
    // Added to every lane's weight, so a board with nothing to shoot at still ranks its taps.
    static constexpr float RestingWeight = 0.01f;

    BattleView();

    // Whether the player input holds the button up (a lifted button's collider is off).
    static bool IsLifted(const Core::GameButton& button);

    // Finds the pieces of the current battle scene when it changed. False when there is no board.
    bool Refresh();
    // Reads the board, the waiting buttons and the lanes into `model` (cleared first).
    void Snapshot(BoardModel& model);

    // The scene's game button behind a button of the last snapshot's model.
    Core::GameButton* BoardButton(int modelButton) const;
    // The safe areas, in the pad's order of preference, and the button each holds (null: empty).
    int AreaCount() const { return static_cast<int>(_areas.size()); }
    Core::SafeArea* Area(int area) const;
    Core::GameButton* AreaButton(int area) const;
    // The model's shape of the button on an area in the last snapshot; -1 for an empty area.
    int AreaShape(int area) const;
    // The model's shape of a button kind seen in this battle; -1 when not seen yet.
    int ShapeOfKind(int buttonIndex) const;

    World::StaticGameButton* Pad() const { return _pad.Get(); }
    Core::ButtonsManager* Manager() const { return _manager.Get(); }
    Player::PlayerController* Player() const { return _player.Get(); }
    // The money covers the pad's price and some safe area is free.
    bool CanBuy() const;
    // The next-wave button while it is shown and can be clicked; null otherwise.
    Engine::Button* NextWaveButton() const;
    // The overhead view is switched on.
    bool IsTopViewOn() const;
    // Some lane has an enemy not yet paid for by the shots in flight (last snapshot).
    bool AnyLaneWants() const { return _anyLaneWants; }

private:
    // Cells of a footprint and connection rays of a kind the view keeps (more are left out).
    static constexpr int MaxShapeCells = 8;
    static constexpr int MaxShapeReaches = 16;
    struct KindShape
    {
        bool known = false;
        int cellCount = 0;
        int reachCount = 0;
        std::array<BoardCell, MaxShapeCells> cells;
        std::array<BoardCell, MaxShapeReaches> reaches;
    };
    // A cannon's touching cell and the board cells along its line (a run of _lineCells), worked out from
    // its connect point against the tiles of _lineTiles.
    struct CannonLine
    {
        Engine::Vector3 origin;
        Engine::Vector3 forward;
        BoardCell touch;
        std::size_t first = 0;
        std::size_t count = 0;
    };
    struct Foe
    {
        int lane;
        float z;
        float health;
        float speed;
    };

    int ShapeFor(const Core::GameButton& button, BoardModel& model);
    void ReadCannons(BoardModel& model);
    void ReadLanes(BoardModel& model);
    int LaneOf(float x) const;

    Engine::Ref<Core::ButtonsManager> _manager;
    Engine::Ref<World::StaticGameButton> _pad;
    Engine::Ref<Player::PlayerController> _player;
    Engine::Ref<UI::GameUI> _gameUI;
    Engine::Ref<World::LoseWall> _wall;
    std::vector<Engine::Ref<Core::GridTile>> _tiles;
    std::vector<Engine::Ref<Core::SafeArea>> _areas;
    std::vector<Engine::Ref<World::Cannon>> _cannons;
    std::vector<KindShape> _kinds; // by buttonIndex
    std::vector<int> _kindShape;   // by buttonIndex: the shape in the current model, -1 none

    // Scratch and results of the last snapshot.
    std::vector<BoardCell> _cells;
    std::vector<Engine::Ref<Core::GameButton>> _boardButtons; // by model button
    std::vector<Engine::Ref<Core::GameButton>> _areaButtons;  // by area
    std::vector<int> _areaShapes;                             // by area
    std::vector<float> _laneX;                                // by cannon
    // Kept from snapshot to snapshot while the tiles and the cannons' connect points stay put.
    std::vector<BoardCell> _lineTiles;
    std::vector<CannonLine> _lines; // by cannon
    std::vector<BoardCell> _lineCells;
    std::vector<float> _inFlight; // by cannon
    std::vector<Foe> _foes;
    bool _anyLaneWants = false;
};
} // namespace Kestrune::App
