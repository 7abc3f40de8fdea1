/*
 * Loads the popup templates from the real assets directory, places them as root objects and runs
 * one full cycle on each: set up, show, close, hidden again. The tests reach into the clones by
 * component type and child path, so renaming a child such as Message in a template breaks them.
 * Each ends by requiring a log without anything above Info.
 */
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/ui/popups/PopupFixture.h"
#include "ui/popups/AskManager.h"
#include "ui/popups/AskPopup.h"
#include "ui/popups/NotificationManager.h"
#include "ui/popups/NotificationPopup.h"

#include <string>

using namespace Engine;
using Loomwork::Modules::AskSystem::AskManager;
using Loomwork::Modules::AskSystem::AskPopup;
using Loomwork::Modules::AskSystem::Question;
using Loomwork::Modules::AskSystem::QuestionAnswer;
using Loomwork::Modules::NotificationSystem::NotificationManager;

namespace
{
// The shipped popup templates, placed as roots the way the framework scene holds its services.
class PopupTemplateTest : public InterfaceTesting::PopupFixture
{
protected:
    void SetUp() override { runtime.Service<AssetDatabase>().SetRoot(KESTRUNE_ASSETS_DIR); }
    // Gives null when the template does not load, which callers must check. The template itself is
    // local, so the clone is used after it is gone.
    SceneObject* Place(const std::string& path)
    {
        Template t;
        if (!runtime.Service<AssetDatabase>().LoadTemplate(path, t)) return nullptr;
        return t.Clone(nullptr);
    }
    // Call it last: it judges the whole log gathered so far, and a single line of another level
    // fails the test.
    void ExpectNoFaults()
    {
        for (const LogCapture::Line& line : log.Lines())
            EXPECT_EQ(line.level, LogLevel::Info) << line.text;
    }
};
} // namespace

TEST_F(PopupTemplateTest, TheNotificationTemplateShowsAMessageAndHidesItAgain)
{
    SceneObject* service = Place("templates/ui/NotificationPopup.json");
    ASSERT_NE(service, nullptr);
    auto* manager = service->GetComponent<NotificationManager>();
    ASSERT_NE(manager, nullptr);
    manager->Setup(InterfaceTesting::SetupArgument());
    SceneObject* popup = service->Find("Notification Canvas/Popup");
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->ActiveSelf());

    manager->Notify("Welcome back", 1.0f);
    EXPECT_TRUE(popup->ActiveSelf());
    EXPECT_EQ(popup->Find("Message")->GetComponent<Text>()->text, "Welcome back");
    // 30 frames of 0.1 s make 3 s, which leaves 2 s beyond the display time for the template's own
    // animations.
    Frames(30, 0.1f);
    EXPECT_FALSE(popup->ActiveSelf());
    EXPECT_FALSE(manager->IsNotifying());
    ExpectNoFaults();
}

TEST_F(PopupTemplateTest, TheQuestionTemplateBuildsItsAnswersAndClosesOnAClick)
{
    SceneObject* service = Place("templates/ui/QuestionPopup.json");
    ASSERT_NE(service, nullptr);
    auto* manager = service->GetComponent<AskManager>();
    ASSERT_NE(manager, nullptr);
    manager->Setup(InterfaceTesting::SetupArgument());
    bool watched = false;
    manager->Ask(Question("Would you like to watch an Ad for 250 Diamonds?",
                          {QuestionAnswer("Yes", Color(0.2f, 0.8f, 0.2f, 1.0f), [&] { watched = true; }),
                           QuestionAnswer("No", Color(0.8f, 0.2f, 0.2f, 1.0f))}),
                 false, false);
    AskPopup* popup = manager->askPopup.Get();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->Buttons().size(), 2u);
    Frames(5, 0.1f);
    Tap(popup->Buttons()[0]->Owner().GetComponent<RectTransform>()->ScreenRect().Center());
    EXPECT_TRUE(watched);
    // The manager is free as soon as the click is handled; the popup object gets another 0.5 s to
    // go away before it is checked.
    EXPECT_FALSE(manager->IsAsking());
    Frames(5, 0.1f);
    EXPECT_FALSE(popup->Owner().ActiveSelf());
    ExpectNoFaults();
}
