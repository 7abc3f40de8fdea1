/*
 * Checks the shipped interface templates by loading them from the asset directory and running them
 * on the test canvas. Place() turns a template path into an object in the scene; the tests then
 * run frames and look up its parts by child path. The cases cover each listed template going live
 * without logged errors, the start-up and pause panel of the menus template, and a press on the
 * touch overlay.
 */
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/ui/Text.h"
#include "modules/savevalues/SaveValueFloat.h"
#include "tests/ui/InterfaceFixture.h"
#include "ui/controls/SaveValueSwitcher.h"
#include "ui/menus/Menu.h"
#include "ui/menus/MenuManager.h"
#include "ui/overlay/CreativePointer.h"

#include <string>
#include <vector>

using namespace Engine;
using InterfaceTesting::InterfaceFixture;
using Loomwork::UI::MenuSystem::Menu;
using Loomwork::UI::MenuSystem::MenuManager;

namespace
{
class UiTemplateTest : public InterfaceFixture
{
protected:
    void SetUp() override { runtime.Service<AssetDatabase>().SetRoot(KESTRUNE_ASSETS_DIR); }
    // Returns null when the template cannot be loaded, which the tests assert on. Otherwise the
    // clone is placed under the canvas and outlives the local Template.
    SceneObject* Place(const std::string& path)
    {
        Template t;
        if (!runtime.Service<AssetDatabase>().LoadTemplate(path, t)) return nullptr;
        return t.Clone(&canvasObject);
    }
};
} // namespace

TEST_F(UiTemplateTest, EveryInterfaceTemplateLoadsAndGoesLiveWithoutAFault)
{
    const char* paths[] = {"templates/ui/Menus.json",         "templates/ui/WinMenu.json",
                           "templates/ui/LoseMenu.json",      "templates/ui/ActionButton.json",
                           "templates/ui/RestartButton.json", "templates/ui/MenuButton.json",
                           "templates/ui/WalletDisplay.json", "templates/ui/ScoreDisplay.json",
                           "templates/ui/LevelDisplay.json",  "templates/ui/Switch.json",
                           "templates/ui/VolumeSlider.json",  "templates/ui/TouchOverlay.json",
                           "templates/ui/Backdrop.json"};
    for (const char* path : paths)
    {
        SCOPED_TRACE(path);
        // Starts each template with an empty log, so that an error is charged to the path in the
        // trace.
        log.Clear();
        SceneObject* placed = Place(path);
        ASSERT_NE(placed, nullptr);
        Frames(3);
        for (const LogCapture::Line& line : log.Lines())
            EXPECT_NE(line.level, LogLevel::Error) << line.text;
        // The frame after the destruction lets the object go before the next template is placed,
        // so that two do not share the canvas.
        Destroy(*placed);
        Frame();
    }
}

TEST_F(UiTemplateTest, TheMenusTemplateStartsOnItsStartMenuWithEveryNameTheGameNeeds)
{
    SceneObject* menus = Place("templates/ui/Menus.json");
    ASSERT_NE(menus, nullptr);
    Frame();
    MenuManager* manager = menus->GetComponent<MenuManager>();
    ASSERT_EQ(MenuManager::Instance(), manager);
    for (const char* name : {"Start", "Game", "Win", "Lose", "Pause"})
    {
        Menu* menu = nullptr;
        ASSERT_TRUE(manager->TryGetMenu(name, menu)) << name;
        EXPECT_EQ(menu->IsOpen(), std::string(name) == "Start") << name;
        EXPECT_EQ(menu->Owner().ActiveSelf(), menu->IsOpen()) << name;
    }
    Text* caption = menus->Find("Start/Play/Label")->GetComponent<Text>();
    EXPECT_EQ(caption->text, "Play");

    // The pause panel fades in through its menu animation; its slider shows the shipped volume setting.
    auto* volume = runtime.Service<AssetDatabase>().Load<Loomwork::Modules::SaveValueSystem::SaveValueFloat>(
        "data/savevalues/Volume.json");
    ASSERT_NE(volume, nullptr);
    // Set before the panel opens, so 0.8 has to come out as 80% in the slider's label at the end.
    volume->SetValue(0.8f);
    manager->TryOpen("Pause");
    SceneObject* pause = menus->Find("Pause");
    // No frame has run since the request, so the fade is still at its beginning; the 30 frames
    // below let it finish.
    EXPECT_LT(pause->GetComponent<CanvasGroup>()->alpha, 0.1f);
    Frames(30);
    EXPECT_FLOAT_EQ(pause->GetComponent<CanvasGroup>()->alpha, 1.0f);
    EXPECT_NE(pause->Find("Sound")->GetComponent<Loomwork::Modules::SaveValueSystem::SaveValueSwitcher>(),
              nullptr);
    EXPECT_EQ(pause->Find("Volume/Value")->GetComponent<Text>()->text, "80%");
}

TEST_F(UiTemplateTest, TheTouchOverlayMarksAPress)
{
    SceneObject* overlay = Place("templates/ui/TouchOverlay.json");
    ASSERT_NE(overlay, nullptr);
    input.PushPointerDown({300, 400});
    Frame();
    SceneObject* mark = overlay->Find("Mark0");
    EXPECT_TRUE(mark->ActiveSelf());
    EXPECT_EQ(mark->GetComponent<RectTransform>()->ScreenPivot(), (Vector2{300, 400}));
    // The index gives the mark for the next press: Mark0 was just used, so it is 1.
    EXPECT_EQ(overlay->GetComponent<Loomwork::Modules::CreativeSystem::CreativePointer>()->ClickIndex(), 1);
}
