/*
 * Drives action buttons, menu buttons, their press animations and the test question and
 * notification with simulated pointer input. A test stores the objects it wants in `build`,
 * Start() creates them, and Tap(), or Keys() followed by Step(), delivers the input. Results are
 * then read from the log, the game manager, the modules, the menus or the transforms. Because
 * `build` runs inside Start(), it and the fixture fields it reads must be set beforehand, and
 * pointers it stores belong to the scene just made. Tests that repeat a case table against a scene
 * end each case with Again() before the next Start(). The two name tests need no scene at all.
 */
#include "core/GameManager.h"
#include "core/LoomworkSettings.h"
#include "engine/app/Application.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "tests/ui/FrameworkUiFixture.h"
#include "ui/controls/ActionButton.h"
#include "ui/controls/ButtonAnimation.h"
#include "ui/controls/MenuButton.h"
#include "ui/controls/PressedLook.h"
#include "ui/popups/AskManager.h"
#include "ui/popups/AskPopup.h"
#include "ui/popups/NotificationManager.h"
#include "ui/popups/NotificationPopup.h"

#include <string>
#include <vector>

using namespace Engine;
using InterfaceTesting::FrameworkUiTest;
using Loomwork::Core::GameManager;
using Loomwork::Core::GameState;
using Loomwork::UI::ActionButton;
using Loomwork::UI::ButtonAnimation;
using Loomwork::UI::MenuSystem::MenuButton;
using Type = ActionButton::ActionButtonType;

namespace
{
// The middle of the 100 x 100 button placed at (500, 1000): 500 + 50 and 1000 + 50.
constexpr Vector2 ButtonCentre{550, 1050};

// The game scene also holds a game manager and one action button (500, 1000, 100 x 100) on the
// canvas, above the menus.
class ActionButtonTest : public FrameworkUiTest
{
protected:
    void SetUp() override
    {
        FrameworkUiTest::SetUp();
        // Only stored here. The lambda reads type, clickSound and debugMode through `this` when
        // Start() runs it, so a test can change them after SetUp() and between cases. A test that
        // assigns its own `build` loses the game manager too and has to create one if it needs it.
        build = [this](Scene& scene)
        {
            scene.CreateObject("GameManager").AddComponent<GameManager>();
            SceneObject& o = ButtonElement(*canvasObject, "Action", 500, 1000);
            action = &o.AddComponent<ActionButton>();
            action->type = type;
            action->clickSound = clickSound;
            action->debugMode = debugMode;
        };
    }
    // Looks the manager up on every call, so after a scene reload it yields the new one. It
    // dereferences the result unchecked and may be used only after Start(), in a scene that holds
    // a GameManager.
    GameManager& Game() { return *GameManager::Instance(); }
    int Money() { return modules->money->CurrentAmount(); }

    Type type = Type::None;
    bool clickSound = true;
    bool debugMode = false;
    ActionButton* action = nullptr;
};
} // namespace

// ---------------------------------------------------------------------------------------------
// The base click

TEST_F(ActionButtonTest, EveryClickPlaysTheClickAndLogsInDebugMode)
{
    struct Case
    {
        bool clickSound;
        bool debugMode;
    };
    for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}})
    {
        SCOPED_TRACE(testing::Message() << "sound " << c.clickSound << ", debug " << c.debugMode);
        clickSound = c.clickSound;
        debugMode = c.debugMode;
        Start();
        // Clearing the log drops whatever startup wrote, so the count below covers the two taps
        // alone. The click count is not reset, which is why it is compared as a difference.
        log->Clear();
        const std::size_t before = Clicks();
        Tap(ButtonCentre);
        Tap(ButtonCentre);
        EXPECT_EQ(Clicks() - before, c.clickSound ? 2u : 0u);
        EXPECT_EQ(log->Count("Clicked on Action"), c.debugMode ? 2u : 0u);
        Again();
    }
}

TEST_F(ActionButtonTest, ATapOutsideTheButtonOrADragOffItClicksNothing)
{
    Start();
    const std::size_t before = Clicks();
    Tap({300, 300});
    // The press lands on the button, but the release at x = 800 lies beyond its right edge at 600.
    // All three events are queued first and handled by the one Step().
    Keys().PushPointerDown(ButtonCentre);
    Keys().PushPointerMove({800, 1050});
    Keys().PushPointerUp({800, 1050});
    Step();
    EXPECT_EQ(Clicks(), before);
}

TEST_F(ActionButtonTest, TheCaptionIsWrittenIntoTheButtonsLabel)
{
    build = [this](Scene&)
    {
        SceneObject& o = ButtonElement(*canvasObject, "Captioned", 0, 0);
        Text& label = o.CreateChild("Label").AddComponent<Text>();
        label.text = "old";
        // The caption is assigned after the component has been added, so the label is checked only
        // once Start() has run.
        o.AddComponent<ActionButton>().text = "Play\nnow";
        ButtonElement(*canvasObject, "Plain", 200, 0).CreateChild("Label").AddComponent<Text>().text = "kept";
        canvasObject->Find("Plain")->AddComponent<ActionButton>();
    };
    Start();
    EXPECT_EQ(canvasObject->Find("Captioned/Label")->GetComponent<Text>()->text, "Play\nnow");
    EXPECT_EQ(canvasObject->Find("Plain/Label")->GetComponent<Text>()->text, "kept")
        << "an empty caption writes nothing";
}

// ---------------------------------------------------------------------------------------------
// Actions

TEST_F(ActionButtonTest, EachTypePerformsItsAction)
{
    struct Case
    {
        Type type;
        // game state before the tap (None: leave PreGame)
        bool startFirst;
        // Runs after the tap. The table is built before any scene exists, so each check captures
        // `this` and looks up the game, the modules and the log of its own case when called.
        std::function<void()> check;
    };
    const Case cases[] = {
        {Type::None, false, [this] { EXPECT_EQ(Game().CurrentState(), GameState::PreGame); }},
        {Type::StartGame, false, [this] { EXPECT_EQ(Game().CurrentState(), GameState::InGame); }},
        {Type::Pause, false, [this] { EXPECT_TRUE(Game().IsPaused()); }},
        {Type::WinGame, true, [this] { EXPECT_EQ(Game().CurrentState(), GameState::Win); }},
        {Type::LoseGame, true, [this] { EXPECT_EQ(Game().CurrentState(), GameState::Lose); }},
        {Type::AddMoney, false, [this] { EXPECT_EQ(Money(), 20); }},
        {Type::AddDiamond, false, [this] { EXPECT_EQ(modules->diamond->CurrentAmount(), 10); }},
        {Type::AddScore, false, [this] { EXPECT_EQ(modules->mainScore->CurrentScore(), 10); }},
        {Type::RestoreIAP, false, [this] { EXPECT_TRUE(log->Contains("Restore IAP!", LogLevel::Info)); }},
        {Type::RestartGame, false,
         [this]
         {
             // The tap only sets the reload going, so the loader must be busy at this point. The
             // state is read after stepping until it is idle, when Game() finds the manager of the
             // reloaded scene.
             EXPECT_TRUE(Loader()->IsLoading()) << "the reload is under way";
             StepUntilIdle();
             EXPECT_EQ(Game().CurrentState(), GameState::PreGame) << "a new game manager";
         }},
        {Type::TestAsk, false,
         [this] {
             // This fixture sets up neither popup service, so the two test actions can only warn.
             // TestActionsTest below runs them with the services present.
             EXPECT_TRUE(log->Contains("ActionButton TestAsk: no AskManager was set up", LogLevel::Warning));
         }},
        {Type::TestNotification, false,
         [this]
         {
             EXPECT_TRUE(log->Contains("ActionButton TestNotification: no NotificationManager was set up",
                                       LogLevel::Warning));
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(ActionButton::NameOf(c.type)));
        type = c.type;
        Start();
        // Winning and losing need a running game. It is started directly on the manager, which
        // leaves the tap under test as the only button action.
        if (c.startFirst) Game().StartGame();
        // Cleared after the game has started, so that a message a check looks for can only come
        // from the tap.
        log->Clear();
        Tap(ButtonCentre);
        c.check();
        Again();
    }
}

TEST_F(ActionButtonTest, OpenPrivacyPolicyOpensTheSettingsLink)
{
    type = Type::OpenPrivacyPolicy;
    Start();
    std::vector<std::string> opened;
    // Records the address instead of opening it, and returns true to report the link as handled.
    // The vector is captured by reference, so it has to outlive every tap that may use the opener.
    runtime->App().SetLinkOpener(
        [&opened](const std::string& url)
        {
            opened.push_back(url);
            return true;
        });
    Tap(ButtonCentre);
    // Asserted rather than expected, because opened[0] must not be read when nothing was recorded.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], Manager()->Settings()->PrivacyPolicy());
}

TEST_F(ActionButtonTest, StartPressedTwiceClicksTwiceAndTheSecondIsRefused)
{
    type = Type::StartGame;
    Start();
    const std::size_t before = Clicks();
    Tap(ButtonCentre);
    Tap(ButtonCentre);
    EXPECT_EQ(Clicks() - before, 2u);
    // The button clicks both times and leaves the refusal to the game manager. One logged line for
    // two taps shows that the first start went through.
    EXPECT_EQ(log->Count("Can't Start, the game has already been started || Lost || Won"), 1u);
    EXPECT_EQ(Game().CurrentState(), GameState::InGame);
}

TEST_F(ActionButtonTest, PauseAndUnPauseWorkInEveryStateAndThePauseMenuFollows)
{
    // Replaces the fixture's scene, so the game manager is created again. The buttons at x = 0 and
    // x = 200 have their centres at (50, 1850) and (250, 1850), where the taps below go.
    build = [this](Scene& scene)
    {
        scene.CreateObject("GameManager").AddComponent<GameManager>();
        ButtonElement(*canvasObject, "Pause", 0, 1800).AddComponent<ActionButton>().type = Type::Pause;
        ButtonElement(*canvasObject, "Resume", 200, 1800).AddComponent<ActionButton>().type = Type::UnPause;
    };
    const GameState states[] = {GameState::PreGame, GameState::InGame, GameState::Win, GameState::Lose};
    for (GameState state : states)
    {
        SCOPED_TRACE(std::string(Loomwork::Core::ToString(state)));
        Start();
        // Win and Lose are reached from a running game, so every state but PreGame starts the game
        // first.
        if (state != GameState::PreGame) Game().StartGame();
        if (state == GameState::Win) Game().WinGame();
        if (state == GameState::Lose) Game().Lose();
        Tap({50, 1850});
        EXPECT_TRUE(Game().IsPaused());
        EXPECT_EQ(runtime->Clock().TimeScale(), 0.0f);
        EXPECT_TRUE(menus["Pause"]->IsOpen());
        // This tap arrives while the time scale is 0, so it also shows that buttons still respond
        // when the game is paused.
        Tap({250, 1850});
        EXPECT_FALSE(Game().IsPaused());
        EXPECT_FALSE(menus["Pause"]->IsOpen());
        EXPECT_EQ(Game().CurrentState(), state) << "pausing never changes the state";
        Again();
    }
}

TEST_F(ActionButtonTest, AnActionWithoutItsServiceWarnsAndOnlyClicks)
{
    // Leaves out the GameManager that the fixture's own scene would hold, so Game() must not be
    // called in this test.
    build = [this](Scene&)
    { ButtonElement(*canvasObject, "Start", 500, 1000).AddComponent<ActionButton>().type = Type::StartGame; };
    Start();
    const std::size_t before = Clicks();
    Tap(ButtonCentre);
    EXPECT_EQ(Clicks() - before, 1u);
    EXPECT_TRUE(log->Contains("ActionButton StartGame: no GameManager in the scene", LogLevel::Warning));
}

TEST(ActionButtonNames, NameTheTypeForTooling)
{
    // The last row casts a number that stands for no type and expects the name of None, so a stray
    // value still gets a usable label.
    const std::pair<Type, const char*> cases[] = {
        {Type::None, "Action Button -> None"},
        {Type::RestartGame, "Action Button -> RestartGame"},
        {Type::LoseGame, "Action Button -> LoseGame"},
        {Type::TestNotification, "Action Button -> TestNotification"},
        {static_cast<Type>(42), "Action Button -> None"},
    };
    for (const auto& [type, name] : cases)
    {
        // Built on its own, without an owner or a scene: the name must depend on the button's
        // fields alone.
        ActionButton button;
        button.type = type;
        EXPECT_EQ(button.GetButtonName(), name);
    }
}

// ---------------------------------------------------------------------------------------------
// Menu buttons

namespace
{
class MenuButtonTest : public FrameworkUiTest
{
protected:
    // A menu button at (500, 1000) on the canvas with the given type and names.
    MenuButton& Button(MenuButton::MenuButtonType kind, std::vector<std::string> open,
                       std::vector<std::string> close)
    {
        // Captures the type and the name lists by value, because the stored lambda outlives this
        // call's parameters. Start() runs it and thereby sets `button`, so the returned reference
        // belongs to the scene just built.
        build = [this, kind, open, close](Scene&)
        {
            auto& b = ButtonElement(*canvasObject, "MenuButton", 500, 1000).AddComponent<MenuButton>();
            b.menuButtonType = kind;
            b.toOpen = open;
            b.toClose = close;
            button = &b;
        };
        Start();
        return *button;
    }
    MenuButton* button = nullptr;
    // The transform whose scale the animation tests read. Their `build` sets it again at each
    // Start(), so it follows the current scene.
    Transform* animated = nullptr;
};
} // namespace

TEST_F(MenuButtonTest, CustomOpensItsMenusThenClosesItsOwn)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> initiallyOpen;
        std::vector<std::string> toOpen;
        std::vector<std::string> toClose;
        // The menus that must be open after the tap, in the order Shown() lists them.
        std::vector<std::string> shown;
    };
    // The third row fixes the order of work: Win is opened and then closed, which leaves nothing.
    // Closing first would leave Win open.
    const Case cases[] = {
        {"only closing the pause menu", {"Game", "Pause"}, {"", ""}, {"Pause", ""}, {"Game"}},
        {"opening in order", {}, {"Win", "Lose"}, {"", ""}, {"Win", "Lose"}},
        {"opening comes before closing", {}, {"Win"}, {"Win"}, {}},
        {"unknown names are ignored", {"Game"}, {"Shop", ""}, {"Credits"}, {"Game"}},
        {"empty lists", {"Game"}, {}, {}, {"Game"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Button(MenuButton::MenuButtonType::Custom, c.toOpen, c.toClose);
        // The starting menus are opened through the manager once the scene is up, ahead of the
        // click count, so only the tap adds to it.
        for (const std::string& name : c.initiallyOpen)
            menuManager->TryOpen(name);
        const std::size_t before = Clicks();
        Tap(ButtonCentre);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(Clicks() - before, 1u);
        Again();
    }
}

TEST_F(MenuButtonTest, CloseMeClosesTheMenuThatHoldsIt)
{
    build = [this](Scene&)
    {
        // The row at (400, 900) and the button at (100, 100) inside it add up to (500, 1000),
        // hence the tap at (550, 1050). The row also puts a level between button and menu, so the
        // button has to look further up than its direct parent.
        SceneObject& inner = Element(menus["Pause"]->Owner(), "Row", 400, 900, 300, 300).Owner();
        ButtonElement(inner, "Close", 100, 100).AddComponent<MenuButton>().menuButtonType =
            MenuButton::MenuButtonType::CloseMe;
        ButtonElement(*canvasObject, "Stray", 0, 0).AddComponent<MenuButton>().menuButtonType =
            MenuButton::MenuButtonType::CloseMe;
    };
    Start();
    // Both menus are open before the tap, so the result shows that only the one holding the button
    // closes.
    menuManager->TryOpen("Game");
    menuManager->TryOpen("Pause");
    Tap({550, 1050});
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Game"}));

    // The stray button hangs directly on the canvas. With no menu above it, its click must end in
    // a warning.
    Tap({50, 50});
    EXPECT_TRUE(log->Contains("MenuButton on 'Stray' closes its menu but sits in none", LogLevel::Warning));
}

TEST(MenuButtonNames, DescribeWhatTheButtonDoes)
{
    using Kind = MenuButton::MenuButtonType;
    struct Case
    {
        Kind kind;
        std::vector<std::string> open, close;
        const char* name;
    };
    // Only the first entry of a list reaches the name: Shop and Game together give just Shop. A
    // CloseMe button leaves its lists out of the name even when they are filled.
    const Case cases[] = {
        {Kind::Custom, {"", ""}, {"", ""}, "Button"},
        {Kind::Custom, {"Shop", "Game"}, {"", ""}, "Button - Open => Shop"},
        {Kind::Custom, {"", "Game"}, {"Pause"}, "Button - Close => Pause"},
        {Kind::Custom, {"Shop"}, {"Start"}, "Button - Open => Shop - Close => Start"},
        {Kind::Custom, {}, {}, "Button"},
        {Kind::CloseMe, {"Shop"}, {}, "Menu Button - CloseMe"},
        {Kind::None, {}, {}, "Menu Button - None"},
    };
    for (const Case& c : cases)
    {
        MenuButton button;
        button.menuButtonType = c.kind;
        button.toOpen = c.open;
        button.toClose = c.close;
        EXPECT_EQ(button.GetButtonName(), c.name);
    }
}

// ---------------------------------------------------------------------------------------------
// Hover and click animation

TEST_F(MenuButtonTest, ButtonAnimationGrowsOnPressPunchesOnClickAndShrinksBack)
{
    build = [this](Scene&)
    {
        SceneObject& o = ButtonElement(*canvasObject, "Animated", 500, 1000);
        o.AddComponent<ButtonAnimation>();
        animated = &o.GetTransform();
    };
    Start();
    runtime->Clock().SetTimeScale(0.0f); // the interface animates while the game is paused

    Keys().PushPointerDown(ButtonCentre);
    Step(); // enter: grow towards 1.1
    Step(15);
    EXPECT_NEAR(animated->LocalScale().x, 1.1f, 1e-3f);

    Keys().PushPointerUp(ButtonCentre);
    Step(); // click punch and exit shrink run together
    // Sampled while the animations are still running: the scale must already have left the 1.1 it
    // was held at.
    Step(3);
    EXPECT_NE(animated->LocalScale().x, 1.1f);
    // Both animations write the same scale. Once they have run out it must rest at 1.0, not at the
    // 1.1 from which the punch began.
    Step(20);
    EXPECT_NEAR(animated->LocalScale().x, 1.0f, 1e-3f) << "the later shrink decides the end value";
}

// A held button shrinks to the pressed scale and springs back on release, on real time; a button that
// cannot be clicked shows no press.
TEST_F(MenuButtonTest, PressedLookShrinksWhileHeldAndSpringsBackOnRelease)
{
    for (const bool interactable : {true, false})
    {
        build = [this, interactable](Scene&)
        {
            SceneObject& o = ButtonElement(*canvasObject, "Pressed", 500, 1000);
            // ButtonElement() has already put an Engine::Button on the object. The name is
            // qualified because the fixture's own Button() method hides the class inside this
            // test.
            o.GetComponent<Engine::Button>()->interactable = interactable;
            o.AddComponent<Loomwork::UI::PressedLook>();
            animated = &o.GetTransform();
        };
        Start();
        runtime->Clock().SetTimeScale(0.0f);

        Keys().PushPointerDown(ButtonCentre);
        Step(10);
        // Ten steps are enough for the press to settle: 0.92 for a working button, while a
        // disabled one must still be at 1.0.
        EXPECT_NEAR(animated->LocalScale().x, interactable ? 0.92f : 1.0f, 1e-3f) << interactable;
        Keys().PushPointerUp(ButtonCentre);
        Step(20);
        EXPECT_NEAR(animated->LocalScale().x, 1.0f, 1e-3f) << interactable;
    }
}

// ---------------------------------------------------------------------------------------------
// The test question and the test notification

namespace
{
// The action buttons' test actions with the question and notification services in the framework.
class TestActionsTest : public FrameworkUiTest
{
protected:
    void SetUp() override
    {
        FrameworkUiTest::SetUp();
        // Keeps the extension that the base SetUp() installed, so that it still runs before the
        // popups are added. The copy is needed because the member is overwritten next; calling the
        // member from inside the new lambda would make it call itself without end.
        auto withClick = extendFramework;
        extendFramework = [this, withClick](SceneObject& root)
        {
            withClick(root);
            SceneObject& popups = root.CreateChild("Popups");
            // The popups get a canvas of their own below the framework root, apart from the scene
            // canvas that carries the two action buttons.
            popups.AddComponent<Canvas>().sortingOrder = 10;
            SceneObject& askObject = Element(popups, "Ask", 0, 0, 1080, 1920).Owner();
            auto& ask = askObject.AddComponent<Loomwork::Modules::AskSystem::AskManager>();
            SceneObject& askPanel = Element(askObject, "AskPopup", 140, 700, 800, 500).Owner();
            askPopup = &askPanel.AddComponent<Loomwork::Modules::AskSystem::AskPopup>();
            askPopup->questionText =
                &Element(askPanel, "Question", 0, 300, 800, 200).Owner().AddComponent<Text>();
            SceneObject& row = Element(askPanel, "Row", 0, 0, 800, 200).Owner();
            // The template for the answer buttons. It needs a Text below it, since the tests read
            // each answer's caption from a text child of the button.
            SceneObject& answer = ButtonElement(row, "Answer", 0, 0);
            Element(answer, "Label", 0, 0, 100, 100).Owner().AddComponent<Text>();
            askPopup->answerButtonPrefab = answer.GetComponent<Button>();
            ask.askPopup = askPopup;

            SceneObject& noteObject = Element(popups, "Notifications", 0, 0, 1080, 1920).Owner();
            auto& notes =
                noteObject.AddComponent<Loomwork::Modules::NotificationSystem::NotificationManager>();
            SceneObject& notePanel = Element(noteObject, "NotificationPopup", 290, 1500, 500, 200).Owner();
            auto& notePopup =
                notePanel.AddComponent<Loomwork::Modules::NotificationSystem::NotificationPopup>();
            // Held by the fixture as well as by the popup, so a test can read exactly the text the
            // popup writes.
            noteText = &Element(notePanel, "Text", 0, 0, 400, 100).Owner().AddComponent<Text>();
            notePopup.text = noteText;
            notes.notificationPopup = &notePopup;
        };
        // The buttons at x = 0 and x = 200 are tapped at (50, 50) and (250, 50). There is no
        // GameManager here; the test actions do not need one.
        build = [this](Scene&)
        {
            ButtonElement(*canvasObject, "Ask", 0, 0).AddComponent<ActionButton>().type = Type::TestAsk;
            ButtonElement(*canvasObject, "Note", 200, 0).AddComponent<ActionButton>().type =
                Type::TestNotification;
        };
    }
    // Both stay null until Start() has run the framework extension that fills them.
    Loomwork::Modules::AskSystem::AskPopup* askPopup = nullptr;
    Text* noteText = nullptr;
};
} // namespace

TEST_F(TestActionsTest, TestAskFreezesTimeAsksOnceAndAYesPaysDiamonds)
{
    Start();
    const std::size_t before = Clicks();
    Tap({50, 50});
    auto* ask = Loomwork::Modules::AskSystem::AskManager::Instance();
    ASSERT_TRUE(ask->IsAsking());
    EXPECT_EQ(askPopup->questionText->text, "Would you like to watch an Ad for 250 Diamonds?");
    EXPECT_EQ(runtime->Clock().TimeScale(), 0.0f);
    // Asserted because the lines below index both answers; the order, yes before no, matters to
    // them as well.
    ASSERT_EQ(askPopup->Buttons().size(), 2u);
    EXPECT_EQ(askPopup->Buttons()[0]->Owner().GetComponentInChildren<Text>()->text, "YES!");
    EXPECT_EQ(askPopup->Buttons()[1]->Owner().GetComponentInChildren<Text>()->text, "NO!");
    // Kept to compare by address: the same pointer after the second tap means that the new
    // question neither replaced nor followed the first.
    const Loomwork::Modules::AskSystem::Question* first = ask->CurrentQuestion();

    Tap({50, 50});
    EXPECT_EQ(ask->CurrentQuestion(), first) << "dropped while a question shows";
    EXPECT_EQ(Clicks() - before, 2u) << "beyond the click sound";

    // Invokes the answer's event directly, so the test does not depend on where the popup lays out
    // its buttons.
    askPopup->Buttons()[0]->OnClick.Invoke();
    EXPECT_TRUE(log->Contains("Answer is Yes", LogLevel::Info));
    // The reward matches the 250 promised in the question, and answering also lets time run again.
    EXPECT_EQ(modules->diamond->CurrentAmount(), 250);
    EXPECT_EQ(runtime->Clock().TimeScale(), 1.0f);
}

TEST_F(TestActionsTest, TestNotificationReplacesTheNotificationOnScreen)
{
    Start();
    // Put up through the manager, so that a notification is already showing when the button is
    // tapped. The assertion below stops the test if it is not.
    Loomwork::Modules::NotificationSystem::NotificationManager::Instance()->Notify("Level up", 5.0f);
    Step(5);
    ASSERT_EQ(noteText->text, "Level up");
    Tap({250, 50});
    // Read straight after the tap, with no further steps: the new text must take over at once and
    // not wait for the first notification to end.
    EXPECT_EQ(noteText->text, "This is a new Notification from Test Button");
}
