#pragma once

#include "board/ButtonsManager.h"
#include "board/GameButton.h"
#include "board/GridTile.h"
#include "board/ICannonPass.h"
#include "board/SafeArea.h"
#include "board/StaticGameButton.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/core/Runtime.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace BoardTesting
{
// The layers the board's data uses.
inline constexpr int ButtonLayer = 6;
inline constexpr int TileLayer = 7;
inline constexpr int AreaLayer = 11;
inline constexpr Engine::LayerMask ButtonMask = Engine::MaskOfLayer(ButtonLayer);
inline constexpr Engine::LayerMask TileMask = Engine::MaskOfLayer(TileLayer);
inline constexpr Engine::LayerMask AreaMask = Engine::MaskOfLayer(AreaLayer);

// The merge order of the board's data.
inline constexpr int KindCount = 5;
std::string ButtonPath(int index);

// Names of the buttons, in order; "-" for a null entry.
std::vector<std::string> NamesOf(const std::vector<Kestrune::Core::GameButton*>& buttons);
std::vector<std::string> NamesOf(const std::vector<Engine::Ref<Kestrune::Core::GameButton>>& buttons);

// Records every group handed to the cannon pass, by button names.
class RecordingCannonPass : public Kestrune::Core::ICannonPass
{
public:
    explicit RecordingCannonPass(std::vector<std::vector<std::string>>& groups) : _groups(groups) {}
    void ChargeCannons(const std::vector<Kestrune::Core::GameButton*>& clickedButtons) override
    {
        _groups.push_back(NamesOf(clickedButtons));
    }

private:
    std::vector<std::vector<std::string>>& _groups;
};

// A runtime with one live scene whose data comes from the assets folder.
class BoardFixture : public ::testing::Test
{
protected:
    BoardFixture();

    // A copy of the template at `path` (below the assets folder) at `at`; fails the test when the
    // template does not load.
    Engine::SceneObject& Place(std::string_view path, const Engine::Vector3& at = {});
    // A button of the board's merge order at `at`, never placed.
    Kestrune::Core::GameButton& Spawn(int index, const Engine::Vector3& at = {});
    // A one-cell button built in code at `at`: a 0.8 x 0.4 x 0.8 collider (y from 0 to 0.4) on the
    // button layer, a check point at the pivot, and one connection point per direction of `facing`,
    // 0.45 from the pivot and 0.2 up, facing that way.
    Kestrune::Core::GameButton& MakeButton(const std::string& name, const Engine::Vector3& at,
                                           const std::vector<Engine::Vector3>& facing = {});
    // A copy of the Board template (manager, tiles, purchase area, player input, top camera).
    void LoadBoard();
    // The tile of cell (x, z): x from -1 to 1, z from 0 to 3.
    Kestrune::Core::GridTile& TileAt(int x, int z) const;
    Kestrune::Core::SafeArea& Area(int index) const;
    Kestrune::World::StaticGameButton& Pad() const;
    // The object name of a button; "-" for null.
    static std::string NameOf(const Kestrune::Core::GameButton* button);

    // The drop as the player input does it: lift with the finger on the pivot's cell, carry to `at`
    // (world position of the pivot), drop.
    static void Drop(Kestrune::Core::GameButton& button, const Engine::Vector3& at,
                     Kestrune::Core::IPlaceable* slot);
    // Lifts `button` from where it is and drops it on the tile of cell (x, z).
    void PutOnTile(Kestrune::Core::GameButton& button, int x, int z) const;
    // Records the groups handed to the manager's cannon pass from now on.
    void RecordGroups();
    void Frames(int count, float seconds = 1.0f / 60.0f);

    Engine::Runtime runtime;
    Engine::Scene& scene;
    Engine::SceneObject* board = nullptr;
    Kestrune::Core::ButtonsManager* manager = nullptr;
    std::vector<std::vector<std::string>> groups;
};
} // namespace BoardTesting
