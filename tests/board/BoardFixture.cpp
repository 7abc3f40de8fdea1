/*
 * Gives the board tests a live scene and fills it from asset templates or with buttons built in
 * code. LoadBoard has to run before TileAt, Area and Pad, since they search below `board`.
 * RecordGroups needs `manager`, which LoadBoard sets and a derived fixture may set itself. Drop
 * acts out a whole drag in one call, and time moves on only through Frames.
 */
#include "tests/board/BoardFixture.h"

#include "board/ButtonConnection.h"
#include "engine/physics/BoxCollider.h"

#include <fmt/format.h>
#include <memory>

namespace BoardTesting
{
using Kestrune::Core::GameButton;

std::string ButtonPath(int index)
{
    return fmt::format("templates/board/Button{}.json", index);
}

std::vector<std::string> NamesOf(const std::vector<GameButton*>& buttons)
{
    std::vector<std::string> names;
    for (const GameButton* b : buttons)
        names.push_back(b ? b->Owner().Name() : "-");
    return names;
}

std::vector<std::string> NamesOf(const std::vector<Engine::Ref<GameButton>>& buttons)
{
    std::vector<std::string> names;
    for (const Engine::Ref<GameButton>& b : buttons)
        names.push_back(b ? b->Owner().Name() : "-");
    return names;
}

// `runtime` is declared before `scene`, so it already exists when the scene reference is bound.
BoardFixture::BoardFixture() : scene(runtime.Scenes().CreateScene("Battle"))
{
    runtime.Service<Engine::AssetDatabase>().SetRoot(KESTRUNE_ASSETS_DIR);
}

Engine::SceneObject& BoardFixture::Place(std::string_view path, const Engine::Vector3& at)
{
    Engine::Template source;
    const bool loaded = runtime.Service<Engine::AssetDatabase>().LoadTemplate(path, source);
    EXPECT_TRUE(loaded) << path;
    Engine::SceneObject* made = loaded ? source.Clone(at, Engine::Quaternion::Identity()) : nullptr;
    // The failed load has been recorded by then without ending the test. An empty object is made
    // because the function returns a reference and must have something to refer to.
    if (!made) made = &scene.CreateObject("missing " + std::string(path));
    return *made;
}

GameButton& BoardFixture::Spawn(int index, const Engine::Vector3& at)
{
    GameButton* button = Place(ButtonPath(index), at).GetComponent<GameButton>();
    EXPECT_NE(button, nullptr);
    return *button;
}

GameButton& BoardFixture::MakeButton(const std::string& name, const Engine::Vector3& at,
                                     const std::vector<Engine::Vector3>& facing)
{
    Engine::SceneObject& object = scene.CreateObject(name);
    object.SetLayer(ButtonLayer);
    object.GetTransform().SetPosition(at);
    auto& box = object.AddComponent<Engine::BoxCollider>();
    box.center = {0.0f, 0.2f, 0.0f};
    // Sides of 0.8 on cells one unit apart leave a gap of 0.2 between neighbours: one box ends at
    // 0.4, the next begins at 0.6.
    box.size = {0.8f, 0.4f, 0.8f};
    Engine::SceneObject& cell = object.CreateChild("Cell");
    for (const Engine::Vector3& direction : facing)
    {
        // Normalized so that the point lies 0.45 out whatever the length of the given direction.
        const Engine::Vector3 d = direction.Normalized();
        Engine::SceneObject& point = object.CreateChild("Connection");
        // 0.45 is just outside the button's own box, which ends at 0.4, and 0.15 short of a
        // neighbour's.
        point.GetTransform().SetLocalPosition(d * 0.45f + Engine::Vector3{0.0f, 0.2f, 0.0f});
        point.GetTransform().SetLocalRotation(Engine::Quaternion::LookRotation(d));
        point.AddComponent<Kestrune::Core::ButtonConnection>();
    }
    // Added last: the button gathers its connection points at creation, which is now.
    auto& button = object.AddComponent<GameButton>();
    button.buttonLayer = ButtonMask;
    button.gridTileLayer = TileMask;
    button.boxCollider = &box;
    // A single check point on the pivot gives the button a footprint of one cell.
    button.checkPoints = {&cell.GetTransform()};
    return button;
}

void BoardFixture::LoadBoard()
{
    board = &Place("templates/board/Board.json");
    manager = board->GetComponent<Kestrune::Core::ButtonsManager>();
    ASSERT_NE(manager, nullptr);
    // Areas take the manager before their first frame.
    Frames(1);
}

Kestrune::Core::GridTile& BoardFixture::TileAt(int x, int z) const
{
    // Tile names count columns from 0, so cell (-1, 2) is "Tiles/Tile02".
    Engine::SceneObject* tile = board->Find(fmt::format("Tiles/Tile{}{}", x + 1, z));
    EXPECT_NE(tile, nullptr) << x << "," << z;
    return *tile->GetComponent<Kestrune::Core::GridTile>();
}

Kestrune::Core::SafeArea& BoardFixture::Area(int index) const
{
    Engine::SceneObject* area = board->Find(fmt::format("PurchaseArea/SafeArea{}", index));
    EXPECT_NE(area, nullptr) << index;
    return *area->GetComponent<Kestrune::Core::SafeArea>();
}

Kestrune::World::StaticGameButton& BoardFixture::Pad() const
{
    return *board->Find("PurchaseArea/Pad")->GetComponent<Kestrune::World::StaticGameButton>();
}

std::string BoardFixture::NameOf(const GameButton* button)
{
    return button ? button->Owner().Name() : "-";
}

void BoardFixture::Drop(GameButton& button, const Engine::Vector3& at, Kestrune::Core::IPlaceable* slot)
{
    // The finger holds the pivot's cell.
    button.StartDrag(button.GetTransform().Position());
    // StartDrag must come before the move, because a refused drop sends the button back to where
    // it was lifted.
    button.GetTransform().SetPosition(at);
    button.PlaceOn(slot);
}

void BoardFixture::PutOnTile(GameButton& button, int x, int z) const
{
    // Whether the tile took the button is left for the caller to check.
    Drop(button, {static_cast<float>(x), GameButton::LiftHeight, static_cast<float>(z)}, &TileAt(x, z));
}

void BoardFixture::RecordGroups()
{
    // The pass appends to `groups` by reference, so tests read and clear that vector directly.
    manager->SetCannonPass(std::make_unique<RecordingCannonPass>(groups));
}

void BoardFixture::Frames(int count, float seconds)
{
    // Steps one by one: Frames(30) is thirty updates of 1/60 s, not a single one of half a second.
    for (int i = 0; i < count; ++i)
        runtime.StepFrame(seconds);
}
} // namespace BoardTesting
