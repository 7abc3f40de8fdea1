/*
 * Loads the levels menu template from the asset folder, clones it under the canvas and checks that
 * it fills itself correctly. It guards the template's own references and layout, using a levels
 * service with its default settings.
 */
#include "core/levels/LevelsManager.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "tests/ui/InterfaceFixture.h"
#include "tests/ui/popups/PopupFixture.h"
#include "ui/levels/LevelsMenu.h"
#include "ui/pages/PagesLayoutGroup.h"

using namespace Engine;
using Loomwork::Modules::LevelsSystem::LevelsManager;
using Loomwork::Modules::LevelsSystem::UI::LevelsMenu;

namespace
{
class LevelsMenuTemplateTest : public InterfaceTesting::InterfaceFixture
{
protected:
    // Template paths are resolved from this root, so it is set before each test body.
    void SetUp() override { runtime.Service<AssetDatabase>().SetRoot(KESTRUNE_ASSETS_DIR); }
};
} // namespace

TEST_F(LevelsMenuTemplateTest, TheShippedMenuListsAHundredLevelsOnTwelvePages)
{
    auto& levels = scene.CreateObject("Levels").AddComponent<LevelsManager>();
    // Done before the clone, so the levels are known when the menu fills itself in the next frame.
    levels.Setup(InterfaceTesting::SetupArgument());
    Template t;
    ASSERT_TRUE(runtime.Service<AssetDatabase>().LoadTemplate("templates/ui/LevelsMenu.json", t));
    SceneObject* menuObject = t.Clone(&canvasObject);
    ASSERT_NE(menuObject, nullptr);
    Frame();
    auto* menu = menuObject->GetComponent<LevelsMenu>();
    ASSERT_EQ(menu->Slots().size(), 100u);
    EXPECT_EQ(menu->pagesLayoutGroup->PageCount(), 12);
    EXPECT_TRUE(menu->Slots()[0]->selectedObject->ActiveSelf());
    EXPECT_FALSE(menu->Slots()[1]->button->interactable);
    EXPECT_FALSE(menuObject->Find("Endless")->ActiveSelf());
    // A warning or error anywhere in the run fails the test, even if the menu looks right.
    for (const LogCapture::Line& line : log.Lines())
        EXPECT_EQ(line.level, LogLevel::Info) << line.text;
}
