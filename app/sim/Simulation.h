#pragma once

#include "app/sim/LevelRecord.h"

#include <functional>
#include <string>

namespace Kestrune::App
{
class GameHost;

// Plays levels one after another in one game, from the splash on: each battle is started with the
// start menu's Play button; after a win that moved the player to the wanted next level the win
// menu's Again button plays it, any other level is picked through the levels service as the levels
// menu does. Money, stars and settings carry over from level to level as in the game.
class Simulation
{
public:
    struct Settings
    {
        // First level to play (1-based); 0 plays from the player's current level.
        int firstLevel = 0;
        int levelCount = 1;
        // A battle still going after this many game seconds counts as lost (with a warning).
        double maxLevelSeconds = 1800.0;
    };
    // Called before every frame (the bot's turn; it acts only in battle).
    using FrameHook = std::function<void(GameHost&)>;
    // Called once per simulated second of a battle (the terminal view).
    using SecondHook = std::function<void(GameHost&, const LevelRecord& soFar)>;

    Simulation(GameHost& host, Settings settings);

    void SetBeforeFrame(FrameHook hook) { _beforeFrame = std::move(hook); }
    void SetEverySecond(SecondHook hook) { _everySecond = std::move(hook); }

    // Plays the levels, reporting each as it ends. False, with `error` set, when the game could not be
    // brought to a battle (no scene, a level outside the game's levels, a start that never came). A quit
    // (a signal) ends it early and true: a level cut short is not reported.
    bool Run(const std::function<void(const LevelRecord&)>& report, std::string& error);

    // The two halves of Run, for callers that time a level alone: Start loads the first scene and
    // waits for the game's start menu; PlayLevel opens `level` (unless it is the one on screen), plays
    // its battle and fills `record`.
    bool Start(std::string& error);
    bool PlayLevel(int level, LevelRecord& record, std::string& error);

private:
    bool ReachPreGame(const void* previousManager, std::string& error);
    bool OpenLevel(int level, bool afterWin, std::string& error);
    bool StartBattle(std::string& error);
    LevelRecord PlayBattle(int level);
    bool Click(const char* path);
    void Frame();

    GameHost& _host;
    Settings _settings;
    FrameHook _beforeFrame;
    SecondHook _everySecond;
    bool _lastWon = false;
    bool _fresh = true; // the scene on screen has not been played yet
};
} // namespace Kestrune::App
