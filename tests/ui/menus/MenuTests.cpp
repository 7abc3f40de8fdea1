/*
 * Tests how menus open, close, stack and animate, and how game events drive them. The fixture
 * builds an inactive root with a manager and five panels, so a test can change flags or add
 * components before Start() activates the root. Tests then call the manager or trigger the two
 * event buses and read the outcome back from the panels: activity, alpha and sibling order. Both
 * buses are static, which is why the fixture resets them before and after each test. Animated
 * cases advance in frames of 0.25 s against a fade of 0.5 s.
 */
#include "core/GameManager.h"
#include "core/GameStateEvent.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/ui/InterfaceFixture.h"
#include "ui/animation/FadeAnimationItem.h"
#include "ui/menus/GameStateUI.h"
#include "ui/menus/Menu.h"
#include "ui/menus/MenuAnimation.h"
#include "ui/menus/MenuManager.h"
#include "ui/menus/UIManager.h"

#include <map>
#include <string>
#include <vector>

using namespace Engine;
using InterfaceTesting::InterfaceFixture;
using Loomwork::Core::GameAction;
using Loomwork::Core::GameActionEvent;
using Loomwork::Core::GameState;
using Loomwork::Core::GameStateEvent;
using Loomwork::Modules::AnimationSystem::FadeAnimationItem;
using Loomwork::UI::GameStateUI;
using Loomwork::UI::UIManager;
using Loomwork::UI::MenuSystem::Menu;
using Loomwork::UI::MenuSystem::MenuAnimation;
using Loomwork::UI::MenuSystem::MenuManager;

namespace
{
// Listens to the state bus while enabled and records what it hears.
class StateRecorder : public Component, public Loomwork::Core::IGameStateListener
{
public:
    explicit StateRecorder(std::vector<GameState>& heard) : _heard(heard) {}
    void OnGameStateChanged(GameState newState, GameState) override { _heard.push_back(newState); }

protected:
    // Registration follows the enabled state, so a recorder on a closed panel hears nothing until
    // the panel is opened.
    void OnEnable() override { GameStateEvent::AddListener(this); }
    void OnDisable() override { GameStateEvent::RemoveListener(this); }

private:
    // Held by reference and owned by the test. The vector is gone before the fixture tears down,
    // so OnDisable must not write to it.
    std::vector<GameState>& _heard;
};

// A menus root with the five menus the game state drives, built inactive; Start() makes it live.
class MenuTest : public InterfaceFixture
{
protected:
    void SetUp() override
    {
        GameStateEvent::Reset();
        GameActionEvent::Reset();
        root = &Element("Menus", 0, 0, 1080, 1920).Owner();
        manager = &root->AddComponent<MenuManager>();
        // Creation order is the initial sibling order, and the order expected from Shown() depends
        // on it until an opened panel is moved last.
        for (const char* name : {"Start", "Game", "Win", "Lose", "Pause"})
            AddMenu(name);
    }
    void TearDown() override
    {
        GameStateEvent::Reset();
        GameActionEvent::Reset();
    }

    Menu& AddMenu(const std::string& name)
    {
        RectTransform& rect = Element(name, 0, 0, 1080, 1920, root);
        rect.Owner().SetActive(true); // the root is inactive until Start()
        // Position and alpha start away from 0 and 1, so a test can tell that start-up reset the
        // position and that opening set the alpha.
        rect.anchoredPosition = {30, 40};
        auto& group = rect.Owner().AddComponent<CanvasGroup>();
        group.alpha = 0.25f;
        auto& menu = rect.Owner().AddComponent<Menu>();
        menu.menuName = name;
        // A second menu with the same name replaces the first in this map, so menus[name] then
        // gives the newer one.
        menus[name] = &menu;
        return menu;
    }
    // Gives `menu` a fade item (linear, 0 to 1 over 0.5 s) in its open list, close list or both.
    FadeAnimationItem& Animate(Menu& menu, bool open, bool close)
    {
        SceneObject& o = menu.Owner();
        auto& fade = o.AddComponent<FadeAnimationItem>();
        fade.canvasGroup = o.GetComponent<CanvasGroup>();
        fade.ease = Ease::Linear;
        // The fade must wait for the MenuAnimation lists to play it; otherwise it could run as
        // soon as the panel went live.
        fade.playAtStart = false;
        auto& animation = o.AddComponent<MenuAnimation>();
        // The same item can serve both directions. A close list left empty makes closing take
        // effect at once.
        if (open) animation.openAnimation = {&fade};
        if (close) animation.closeAnimation = {&fade};
        return fade;
    }
    void Start() { Activate(*root); }

    bool Visible(const std::string& name) const { return menus.at(name)->Owner().ActiveSelf(); }
    float Alpha(const std::string& name) const
    {
        return menus.at(name)->Owner().GetComponent<CanvasGroup>()->alpha;
    }
    // The menus whose object is active, in sibling order (drawing order).
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> out;
        for (const auto& child : root->Children())
            if (child->ActiveSelf()) out.push_back(child->Name());
        return out;
    }

    SceneObject* root = nullptr;
    MenuManager* manager = nullptr;
    std::map<std::string, Menu*> menus;
};
} // namespace

// ---------------------------------------------------------------------------------------------
// Start-up

TEST_F(MenuTest, CreationClosesEveryMenuButTheFirstAndOpensIt)
{
    // Must be set before Start(), because the manager uses it during start-up. The Start panel
    // goes from alpha 0.25 to 1, and every panel from (30, 40) to (0, 0).
    manager->toOpenAtStart = menus["Start"];
    Start();

    EXPECT_EQ(MenuManager::Instance(), manager);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Start"}));
    for (const auto& [name, menu] : menus)
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(menu->IsOpen(), name == "Start") << "IsOpen agrees with the panel's activity";
        EXPECT_EQ(menu->Owner().GetComponent<RectTransform>()->anchoredPosition, (Vector2{0, 0}));
        EXPECT_EQ(menu->canvasGroup.Get(), menu->Owner().GetComponent<CanvasGroup>())
            << "the group is taken from the menu's object";
    }
    EXPECT_FLOAT_EQ(Alpha("Start"), 1.0f);
}

TEST_F(MenuTest, SetupSwitchesFollowTheirFlags)
{
    // Without closeAllAtStart a menu that does not deactivate at start stays open; one that keeps its
    // position keeps it.
    manager->closeAllAtStart = false;
    // Both flags belong to this one menu, so the other four still deactivate themselves even
    // though the manager closes nothing.
    menus["Game"]->deactivateAtStart = false;
    menus["Game"]->resetPosAtStart = false;
    Start();

    EXPECT_EQ(Shown(), (std::vector<std::string>{"Game"}));
    EXPECT_TRUE(menus["Game"]->IsOpen());
    EXPECT_EQ(menus["Game"]->Owner().GetComponent<RectTransform>()->anchoredPosition, (Vector2{30, 40}));
    EXPECT_FALSE(menus["Start"]->IsOpen());
}

TEST_F(MenuTest, OfTwoMenusWithOneNameOnlyTheFirstIsFound)
{
    // After this call menus["Pause"] is the twin, so the test reaches the first menu only through
    // `found`.
    Menu& second = AddMenu("Pause");
    // Shown() reports object names, so renaming the object tells the two apart; the lookup goes by
    // menuName, which stays "Pause".
    second.Owner().SetName("PauseTwin");
    Start();

    Menu* found = nullptr;
    ASSERT_TRUE(manager->TryGetMenu("Pause", found));
    EXPECT_NE(found, &second);
    EXPECT_FALSE(second.IsOpen()) << "the namesake was still set up";
    EXPECT_EQ(manager->Menus().size(), 6u);

    manager->TryOpen("Pause");
    EXPECT_TRUE(found->IsOpen());
    EXPECT_FALSE(second.IsOpen());
    EXPECT_FALSE(manager->TryGetMenu("Settings", found));
    EXPECT_EQ(found, nullptr);
    manager->TryOpen("Settings"); // ignored
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Pause"}));
}

// ---------------------------------------------------------------------------------------------
// Opening and closing at once

TEST_F(MenuTest, ARequestThatChangesNothingIsIgnoredUnlessForced)
{
    Start();
    manager->TryOpen("Pause");
    ASSERT_TRUE(Visible("Pause"));

    // Other code hides the panel; the menu still counts as open, so opening it again does nothing.
    menus["Pause"]->Owner().SetActive(false);
    manager->TryOpen("Pause");
    EXPECT_FALSE(Visible("Pause"));

    // Forced: the object is active again, alpha 1 and drawn last.
    menus["Pause"]->canvasGroup->alpha = 0.5f;
    // Win is moved last here, so the order Win, Pause below shows that the forced request moved
    // Pause past it.
    manager->TryOpen("Win");
    menus["Pause"]->SetActive(true, true);
    EXPECT_TRUE(Visible("Pause"));
    EXPECT_FLOAT_EQ(Alpha("Pause"), 1.0f);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Win", "Pause"}));
}

TEST_F(MenuTest, OpeningMovesThePanelLastUnlessTold)
{
    Start();
    // The panels start in the order Start, Game, Win, Lose, Pause. Pause moves last, then Win
    // moves behind it, while Lose keeps its place ahead of both, which gives Lose, Pause, Win.
    menus["Lose"]->setAsLastChild = false;
    manager->TryOpen("Pause");
    manager->TryOpen("Win");
    manager->TryOpen("Lose");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Lose", "Pause", "Win"}));

    // Closing never touches the alpha.
    menus["Win"]->canvasGroup->alpha = 0.3f;
    manager->Close(*menus["Win"]);
    EXPECT_FALSE(Visible("Win"));
    EXPECT_FLOAT_EQ(Alpha("Win"), 0.3f);
}

// ---------------------------------------------------------------------------------------------
// Animated menus

TEST_F(MenuTest, AnAnimatedMenuIsVisibleAtOnceAndEndsOpaque)
{
    Animate(*menus["Pause"], true, true);
    Start();
    // Win becomes the last sibling first, so Pause has to move to end up at the back.
    manager->TryOpen("Win");

    manager->TryOpen("Pause");
    EXPECT_TRUE(Visible("Pause"));
    EXPECT_FLOAT_EQ(Alpha("Pause"), 0.0f) << "the fade starts from its `from`";
    EXPECT_EQ(Shown().back(), "Pause") << "moved last at once, not at completion";
    Frame(0.25f);
    EXPECT_NEAR(Alpha("Pause"), 0.5f, 1e-4f);
    Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(Alpha("Pause"), 1.0f);

    manager->TryClose("Pause");
    EXPECT_FALSE(menus["Pause"]->IsOpen());
    EXPECT_TRUE(Visible("Pause")) << "closed but still visible while the close sequence runs";
    Frame(0.25f);
    EXPECT_NEAR(Alpha("Pause"), 0.5f, 1e-4f);
    EXPECT_TRUE(Visible("Pause"));
    Frames(2, 0.25f);
    EXPECT_FALSE(Visible("Pause"));
}

TEST_F(MenuTest, ReopeningWhileClosingLeavesTheMenuOpenAndVisible)
{
    Animate(*menus["Pause"], true, true);
    Start();
    manager->TryOpen("Pause");
    Frames(3, 0.25f);

    manager->TryClose("Pause");
    // Halfway through the 0.5 s close sequence, so its completion, which would hide the panel, is
    // still pending when the menu is reopened.
    Frame(0.25f);
    manager->TryOpen("Pause");
    EXPECT_TRUE(menus["Pause"]->IsOpen());
    // Two seconds outlast both sequences, so a leftover close would have hidden the panel by now.
    Frames(8, 0.25f);
    EXPECT_TRUE(Visible("Pause")) << "the close sequence never hid the reopened menu";
    EXPECT_FLOAT_EQ(Alpha("Pause"), 1.0f);
}

TEST_F(MenuTest, AMenuThatOnlyAnimatesInVanishesAtOnceOnClose)
{
    Animate(*menus["Win"], true, false);
    Start();
    manager->TryOpen("Win");
    Frame(0.25f);
    EXPECT_NEAR(Alpha("Win"), 0.5f, 1e-4f);
    manager->TryClose("Win");
    EXPECT_FALSE(Visible("Win"));
}

TEST_F(MenuTest, ForcedRequestsSkipTheAnimation)
{
    Animate(*menus["Win"], true, true);
    Start();
    // No frame runs between the forced requests and the checks, so the results cannot come from
    // the fade.
    menus["Win"]->SetActive(true, true);
    EXPECT_FLOAT_EQ(Alpha("Win"), 1.0f);
    menus["Win"]->SetActive(false, true);
    EXPECT_FALSE(Visible("Win"));
}

TEST_F(MenuTest, ThePausePanelAnimatesWhileTheTimeScaleIsZero)
{
    Animate(*menus["Pause"], true, true);
    Start();
    Pause();
    manager->TryOpen("Pause");
    // The fade has to advance on unscaled time: a frame of 0.25 s gives half of the 0.5 s fade
    // although scaled time stands still.
    Frame(0.25f);
    EXPECT_NEAR(Alpha("Pause"), 0.5f, 1e-4f);
    Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(Alpha("Pause"), 1.0f);
}

// ---------------------------------------------------------------------------------------------
// Following the game

TEST_F(MenuTest, TheMenusFollowTheStateAndThePauseAction)
{
    auto& follower = root->AddComponent<GameStateUI>();
    Start();
    Frame(); // the follower takes the manager before its first frame
    ASSERT_TRUE(follower.IsActiveAndEnabled());

    // `isState` selects the bus to trigger; the field for the other bus is left value-initialised
    // and is not read.
    struct Step
    {
        const char* name;
        bool isState;
        GameState state;
        GameAction action;
        std::vector<std::string> shown;
    };
    // The steps build on each other, since the menus keep what the previous step left. Win and
    // Lose are listed together with Game because they open without closing anything.
    const Step steps[] = {
        {"PreGame opens Start", true, GameState::PreGame, {}, {"Start"}},
        {"Pause opens Pause", false, {}, GameAction::Pause, {"Start", "Pause"}},
        {"UnPause closes it", false, {}, GameAction::UnPause, {"Start"}},
        {"InGame closes Start, opens Game", true, GameState::InGame, {}, {"Game"}},
        {"other actions change nothing", false, {}, GameAction::Save, {"Game"}},
        {"None changes nothing", true, GameState::None, {}, {"Game"}},
        {"Win opens Win above Game", true, GameState::Win, {}, {"Game", "Win"}},
        {"Lose opens Lose above them", true, GameState::Lose, {}, {"Game", "Win", "Lose"}},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.name);
        if (s.isState)
            GameStateEvent::Trigger(s.state);
        else
            GameActionEvent::Trigger(s.action);
        EXPECT_EQ(Shown(), s.shown);
    }

    // Game, Win and Lose are still open and Pause is closed, so a follower that went on listening
    // would show Pause here.
    follower.SetEnabled(false);
    GameActionEvent::Trigger(GameAction::Pause);
    EXPECT_FALSE(Visible("Pause")) << "a disabled follower has left both buses";
}

TEST_F(MenuTest, AGameManagerDrivesTheMenusFromStartToWin)
{
    manager->toOpenAtStart = menus["Start"];
    root->AddComponent<GameStateUI>();
    auto& game = Inactive("GameManager").AddComponent<Loomwork::Core::GameManager>();
    Start();
    Activate(game); // its PreGame comes after the follower registered; Start is open already
    Frame();
    ASSERT_EQ(Shown(), (std::vector<std::string>{"Start"}));

    game.StartGame();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Game"}));
    game.Pause();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Game", "Pause"}));
    game.UnPause();
    game.WinGame();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Game", "Win"})) << "Win is drawn last, over Game";
    EXPECT_TRUE(menus["Game"]->IsOpen());
}

TEST_F(MenuTest, AMenuOpenedByAStateChangeRegistersItsListenersDuringTheDispatch)
{
    std::vector<GameState> heard;
    // Game is closed after start-up, so the recorder is off the bus until the InGame dispatch
    // itself opens the panel.
    menus["Game"]->Owner().AddComponent<StateRecorder>(heard);
    root->AddComponent<GameStateUI>();
    Start();
    Frame();

    GameStateEvent::Trigger(GameState::InGame);
    EXPECT_TRUE(Visible("Game"));
    EXPECT_TRUE(heard.empty()) << "a listener added during a dispatch is first called by the next one";
    GameStateEvent::Trigger(GameState::Win);
    EXPECT_EQ(heard, (std::vector<GameState>{GameState::Win}));
}

TEST_F(MenuTest, TheNewestUIManagerIsTheInstance)
{
    auto& first = Inactive("UI1").AddComponent<UIManager>();
    auto& second = Inactive("UI2").AddComponent<UIManager>();
    EXPECT_EQ(first.ExecutionOrder(), -20);
    Activate(first);
    EXPECT_EQ(UIManager::Instance(), &first);
    Activate(second);
    EXPECT_EQ(UIManager::Instance(), &second);
    // The instance does not fall back to the first manager, though that one is still alive: losing
    // the current one leaves null.
    Destroy(second.Owner());
    Frame();
    EXPECT_EQ(UIManager::Instance(), nullptr);
}
