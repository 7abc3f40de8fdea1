/*
 * Turns the running battle into lines of text for a terminal. DrawBattle asks the scene for shots,
 * cannons and buttons and the managers for enemies and waves, sorts each object by its world
 * position into small grids of strings, then prints those grids from the far end of the lanes down
 * to the board's row 0. The grids are local to one call, so each picture is built afresh. The
 * remaining functions word the legend, a finished level and a finished run.
 */
#include "app/sim/TerminalView.h"

#include "app/GameStateReport.h"
#include "battle/cannons/Cannon.h"
#include "battle/cannons/Projectile.h"
#include "battle/enemies/Enemy.h"
#include "battle/enemies/EnemyManager.h"
#include "battle/health/Health.h"
#include "battle/waves/WaveManager.h"
#include "board/GameButton.h"
#include "board/SafeArea.h"
#include "board/StaticGameButton.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace Kestrune::App
{
namespace
{
constexpr int Lanes = 3;
// Lane rows: each covers LaneRowDepth world units of z, from the cannons' front upwards.
constexpr int LaneRows = 11;
constexpr float LaneRowDepth = 2.0f;
// Row r starts at z = LanesFrom + r * LaneRowDepth, so the eleven rows together cover z from 4 up
// to, but not including, 26.
constexpr float LanesFrom = 4.0f;
constexpr int BoardRows = 4;
constexpr int CellWidth = 5;

using Row = std::array<std::string, Lanes>;

// Lanes lie one unit apart around x = 0: x of -1, 0 and 1 give lanes 0, 1 and 2, and 0.4 still
// rounds to lane 1. The result is not clamped, so callers check it against Lanes before indexing.
int LaneOf(float x)
{
    return static_cast<int>(std::lround(x)) + 1;
}

// The result is exactly CellWidth characters, which keeps the columns aligned. An odd space goes
// to the right: "12" leaves 3 to pad, 1 before and 2 after. Longer text is cut to its first five
// characters.
std::string Centre(const std::string& text)
{
    const int pad = CellWidth - static_cast<int>(text.size());
    if (pad <= 0) return text.substr(0, CellWidth);
    return std::string(static_cast<std::size_t>(pad / 2), ' ') + text +
           std::string(static_cast<std::size_t>(pad - pad / 2), ' ');
}

std::string Line(const std::string& label, const Row& row)
{
    std::string out = label;
    // Shorter labels are padded and longer ones cut, so the left border stands in the same column
    // on each line.
    out.resize(6, ' ');
    out += '|';
    for (const std::string& cell : row)
        out += Centre(cell.empty() ? "." : cell);
    out += "|\n";
    return out;
}
} // namespace

std::string DrawBattle(Engine::Runtime& runtime, const LevelRecord& soFar)
{
    std::vector<Row> lanes(LaneRows);
    std::vector<Row> board(BoardRows);
    Row cannons;

    // Shots go in before enemies, so that an enemy in the same cell can replace the star.
    std::vector<Kestrune::World::Projectile*> shots;
    runtime.Scenes().FindAll(shots);
    for (const auto* shot : shots)
    {
        const Engine::Vector3 at = shot->Owner().GetTransform().Position();
        const int lane = LaneOf(at.x);
        // floor, not a plain cast: z = 3 gives -0.5, which a cast would turn into row 0, while
        // floor gives -1 and the shot is left out.
        const int row = static_cast<int>(std::floor((at.z - LanesFrom) / LaneRowDepth));
        if (lane >= 0 && lane < Lanes && row >= 0 && row < LaneRows)
            lanes[static_cast<std::size_t>(row)][static_cast<std::size_t>(lane)] = "*";
    }
    if (const auto* manager = Kestrune::World::EnemyManager::Instance())
        for (const auto& ref : manager->AllEnemies())
        {
            const auto* enemy = ref.Get();
            // The manager's list can hold references that no longer resolve, and enemies that are
            // inactive or dead; only living ones are drawn.
            if (!enemy || !enemy->Owner().ActiveInHierarchy() || !enemy->health || !enemy->health->IsAlive())
                continue;
            const Engine::Vector3 at = enemy->Owner().GetTransform().Position();
            const int lane = LaneOf(at.x);
            // Unlike a shot, an enemy nearer than LanesFrom stays visible: its negative row is
            // raised to 0, the row next to the guns. One beyond the last row is skipped below.
            const int row = std::max(0, static_cast<int>(std::floor((at.z - LanesFrom) / LaneRowDepth)));
            if (lane < 0 || lane >= Lanes || row >= LaneRows) continue;
            std::string& cell = lanes[static_cast<std::size_t>(row)][static_cast<std::size_t>(lane)];
            const std::string glyph(1, enemy->Owner().Name().empty() ? 'E' : enemy->Owner().Name()[0]);
            // The first enemy takes an empty cell or a shot's star, later ones add their letter up
            // to three: "*" becomes "G", then "GR", then "GRB", and a fourth changes nothing.
            cell = cell.empty() || cell == "*" ? glyph : cell.size() < 3 ? cell + glyph : cell;
        }

    std::vector<Kestrune::World::Cannon*> guns;
    runtime.Scenes().FindAll(guns);
    for (const auto* gun : guns)
    {
        const int lane = LaneOf(gun->Owner().GetTransform().Position().x);
        if (lane >= 0 && lane < Lanes)
            cannons[static_cast<std::size_t>(lane)] =
                gun->cannonType == Kestrune::World::Cannon::CannonType::AutoShoot ? "[A]" : "[F]";
    }

    std::vector<Kestrune::Core::GameButton*> buttons;
    runtime.Scenes().FindAll(buttons);
    for (const auto* button : buttons)
    {
        // FindAll also yields the purchase pad, which is a StaticGameButton; its price is printed
        // on the last line, so it must not take a board cell.
        if (dynamic_cast<const Kestrune::World::StaticGameButton*>(button)) continue;
        const Engine::Vector3 at = button->Owner().GetTransform().Position();
        const int lane = LaneOf(at.x);
        // Board rows are one unit deep and centred on whole z values, so z = 1.8 lands in row 2.
        // Buttons outside the grid are left out.
        const int row = static_cast<int>(std::lround(at.z));
        if (lane >= 0 && lane < Lanes && row >= 0 && row < BoardRows)
            board[static_cast<std::size_t>(row)][static_cast<std::size_t>(lane)] =
                std::to_string(button->ButtonValue());
    }

    std::string purchase = "pad ";
    if (const auto* pad = runtime.Scenes().FindFirst<Kestrune::World::StaticGameButton>())
        purchase += std::to_string(pad->CurrentPrice()) + "$  safe:";
    std::vector<Kestrune::Core::SafeArea*> areas;
    runtime.Scenes().FindAll(areas);
    for (const auto* area : areas)
    {
        const auto* button = area->CurrentGameButton();
        purchase += button ? " " + std::to_string(button->ButtonValue()) : " _";
    }

    // Without a wave manager the status line shows wave 0/0.
    const auto* waves = Kestrune::World::WaveManager::Instance();
    // Seconds are truncated here, so 47.9 shows as 47. The enemy count is taken separately from
    // the grid and can exceed the letters drawn, since a cell holds three at most.
    std::string out = "-- level " + std::to_string(soFar.level) +
                      "  t=" + std::to_string(static_cast<int>(soFar.simSeconds)) + "s  wave " +
                      std::to_string(waves ? waves->CurrentWaveIndex() : 0) + "/" +
                      std::to_string(waves ? waves->Waves().size() : 0) + "  money " +
                      std::to_string(soFar.money) + "  kills " + std::to_string(soFar.kills) + "  enemies " +
                      std::to_string(CountAliveEnemies()) + " --\n";
    // Rows are printed from the highest index down, which puts the far end on top and row 0 just
    // above the guns.
    for (int r = LaneRows - 1; r >= 0; --r)
        out += Line(r == LaneRows - 1 ? "spawn" : "", lanes[static_cast<std::size_t>(r)]);
    out += Line("guns", cannons);
    for (int r = BoardRows - 1; r >= 0; --r)
        out += Line("row " + std::to_string(r), board[static_cast<std::size_t>(r)]);
    out += purchase + "\n";
    return out;
}

// Fixed text: the signs it explains are chosen in DrawBattle, so a change to a glyph or label
// there needs the same change here.
std::string BattleLegend()
{
    return "How to read the picture, drawn once a game second:\n"
           "  top line  level, game time, waves called / waves of the level, money, kills, enemies alive\n"
           "  spawn     the lanes, from where the waves rise down to the guns; G R B are enemies (the first\n"
           "            letter of their name: Grunt, Runner, Brute), * a shot, . an empty cell\n"
           "  guns      the cannons at the lanes' ends: [A] shoots at every tap, [F] fills its bar and\n"
           "            shoots when it is full\n"
           "  row 0-3   the board: each number is a placed button's value (tapping it fires the guns it\n"
           "            touches)\n"
           "  pad       the purchase pad's price; safe: the bought buttons waiting (_ is an empty area)\n";
}

std::string PlainLevelLine(const LevelRecord& record)
{
    const auto plural = [](long long n, const char* one, const char* many)
    { return std::to_string(n) + " " + (n == 1 ? one : many); };
    // Time is rounded to the nearest second, so 47.6 reads as 48 s.
    return "Level " + std::to_string(record.level) + (record.won ? " won" : " lost") + " in " +
           std::to_string(static_cast<long long>(std::lround(record.simSeconds))) +
           " s of game time: " + plural(record.waves, "wave", "waves") + " cleared, " +
           plural(record.kills, "kill", "kills") + ", " + std::to_string(record.money) + " money left.";
}

// Losses are derived as played - wins, so wins must count only levels that are also in played.
std::string PlainSummaryLine(int played, int wins, long long kills, double simSeconds)
{
    return std::to_string(played) + (played == 1 ? " level" : " levels") +
           " played: " + std::to_string(wins) + " won, " + std::to_string(played - wins) + " lost; " +
           std::to_string(kills) + (kills == 1 ? " kill" : " kills") + " in " +
           std::to_string(static_cast<long long>(std::lround(simSeconds))) + " s of game time.";
}
} // namespace Kestrune::App
