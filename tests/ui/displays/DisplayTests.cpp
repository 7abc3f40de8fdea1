/*
 * Checks the labels that show wallet balances, scores and level numbers, and the effects that go
 * with a changed balance. Each test puts its displays into a build callback, loads the scene, and
 * then changes the wallet, score or levels service to see what the label reads. Wallet and score
 * labels follow their data while enabled, whereas level labels are read only on enabling. The
 * frame counts are worked out from tween lengths at 60 frames a second, so changing a duration
 * means changing the steps as well.
 */
#include "core/GameManager.h"
#include "engine/effects/IconFlights.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/ui/FrameworkUiFixture.h"
#include "ui/displays/CurrentLevelDisplay.h"
#include "ui/displays/RewardFlight.h"
#include "ui/displays/ScoreDisplay.h"
#include "ui/displays/WalletDisplay.h"

#include <string>

using namespace Engine;
using InterfaceTesting::FrameworkUiTest;
using Loomwork::Modules::LevelsSystem::CurrentLevelDisplay;
using Loomwork::Modules::ScoreSystem::ScoreDisplay;
using Loomwork::Modules::ScoreSystem::ScoreType;
using Loomwork::Modules::WalletSystem::RewardFlight;
using Loomwork::Modules::WalletSystem::WalletDisplay;

namespace
{
// A display panel under the canvas with a label; the displays are added by each test's build.
class DisplayTest : public FrameworkUiTest
{
protected:
    // An object with a Text label (and the display added by `add`), active or not.
    template <class D> D& Display(const std::string& name, bool active = true)
    {
        SceneObject& o = Element(*canvasObject, name, 0, 0, 300, 80).Owner();
        // Set before the display is added, so that a display meant to start closed is never
        // enabled on the way.
        o.SetActive(active);
        // The label goes on first, so the display finds a Text on its own object.
        labels[name] = &o.AddComponent<Text>();
        return o.AddComponent<D>();
    }
    // An unknown name makes at() throw, so a misspelt label fails the test and does not add an
    // empty entry.
    const std::string& Shown(const std::string& name) { return labels.at(name)->text; }

    // Labels by object name, not owned; the pointers are good only while the scene that holds the
    // labels is loaded.
    std::map<std::string, Text*> labels;
};
} // namespace

// ---------------------------------------------------------------------------------------------
// Wallets

TEST_F(DisplayTest, AWalletDisplayFollowsTheBalanceAndPunchesItsIcon)
{
    WalletDisplay* display = nullptr;
    Transform* icon = nullptr;
    build = [&](Scene&)
    {
        display = &Display<WalletDisplay>("Money");
        display->wallet = modules->money.get();
        display->prefix = "x";
        display->animateWhenUpdated = true;
        SceneObject& iconObject = Element(*canvasObject, "Icon", 0, 100, 50, 50).Owner();
        display->iconToAnimate = &iconObject.GetTransform();
        display->walletImage = &iconObject.AddComponent<Image>();
        icon = &iconObject.GetTransform();
    };
    options.withModules = true;
    LoadNow("Splash");
    // Added before the scene with the display is loaded: the wallet starts at 10, so the display
    // has to read 250 when it is enabled, without having heard of this change.
    modules->money->Add(240);
    LoadNow("Menus");
    Step();

    EXPECT_EQ(Shown("Money"), "x250");
    modules->money->Add(5);
    EXPECT_EQ(Shown("Money"), "x255");
    Step(2); // two thirds into the first of four half swings
    EXPECT_GT(icon->LocalScale().x, 1.0f) << "the icon is punched";
    // The four half swings take 0.2 s, or 12 frames, so 20 more are enough for the icon to come to
    // rest.
    Step(20);
    EXPECT_NEAR(icon->LocalScale().x, 1.0f, 1e-4f) << "and settles back";

    // The balance is 255, so a removal of 1000 is refused as a whole and not cut down to what is
    // there.
    EXPECT_FALSE(modules->money->TryRemove(1000));
    Step(3);
    EXPECT_EQ(Shown("Money"), "x255") << "a refused removal changes nothing";
    EXPECT_FLOAT_EQ(icon->LocalScale().x, 1.0f) << "and punches nothing";

    // Goes back to the starting balance of 10, not to 0. The label follows, but only gains and
    // removals punch the icon.
    modules->money->ResetWallet();
    Step(3);
    EXPECT_EQ(Shown("Money"), "x10");
    EXPECT_FLOAT_EQ(icon->LocalScale().x, 1.0f) << "a reset is not punched";
}

// A reward announced for the display's wallet: coins fly from the source to the display's icon, the
// number waits for them and then counts up; a display that is not shown neither flies nor waits.
TEST_F(DisplayTest, ARewardsCoinsFlyToTheDisplayWhichCountsUpOnceTheyLand)
{
    WalletDisplay* display = nullptr;
    RewardFlight* flight = nullptr;
    build = [&](Scene&)
    {
        display = &Display<WalletDisplay>("Money");
        display->wallet = modules->money.get();
        display->countSeconds = 0.4f;
        SceneObject& icon = Element(*canvasObject, "Icon", -400, 800, 80, 80).Owner();
        SceneObject& source = Element(*canvasObject, "Source", 0, -200, 10, 10).Owner();
        SceneObject& holder = Element(*canvasObject, "Reward", 0, 0, 10, 10).Owner();
        auto& player = holder.AddComponent<FeedbackPlayer>();
        player.unscaledTime = true;
        FeedbackEffect coins;
        coins.type = FeedbackEffect::Type::FlyIcons;
        coins.target = &icon;
        coins.from = &source;
        coins.sprite = "coin";
        // Three coins leave 0.06 s apart and fly for 0.5 s each, so they land at 0.50, 0.56 and
        // 0.62 s.
        coins.count = 3;
        coins.duration = 0.5f;
        player.effects = {coins};
        flight = &holder.AddComponent<RewardFlight>();
        flight->wallet = modules->money.get();
        flight->feedbacks = &player;
        flight->display = display;
    };
    options.withModules = true;
    LoadNow("Splash");
    LoadNow("Menus");
    Step();
    ASSERT_EQ(Shown("Money"), "10");

    // Announced before the money is added, because the hold has to be in place when the balance
    // changes; otherwise the new figure would be shown at once. The result counts the flights that
    // took up the reward.
    EXPECT_EQ(RewardFlight::Announce(*modules->money, 6, {}), 1);
    modules->money->Add(6);
    EXPECT_EQ(Shown("Money"), "10") << "held while the coins fly";
    IconFlights* layer = IconFlights::InActiveScene(*runtime);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->Flying(), 3);
    // The last coin leaves 0.12 s after the first and lands 0.62 s after the announcement.
    Step(36);
    EXPECT_EQ(Shown("Money"), "10");
    EXPECT_EQ(layer->Flying(), 1);
    // The count starts when the last coin lands and is nearly half way here: about half of the 6
    // on top of 10 gives 13.
    Step(12); // 0.2 s into the count of 0.4 s
    EXPECT_EQ(layer->Flying(), 0);
    EXPECT_EQ(Shown("Money"), "13");
    Step(13);
    EXPECT_EQ(Shown("Money"), "16");

    // A reward during a hold does not hold longer: the count at its end takes in both.
    RewardFlight::Announce(*modules->money, 2, {});
    modules->money->Add(2);
    Step(18);
    RewardFlight::Announce(*modules->money, 2, {});
    modules->money->Add(2);
    EXPECT_EQ(Shown("Money"), "16");
    // This is 66 frames, or 1.1 s, after the first announcement. The first hold ends at 0.62 s and
    // its count at 1.02 s, so 20 is reached. Had the second reward extended the hold to 0.92 s,
    // the label would still be counting.
    Step(18 + 30);
    EXPECT_EQ(Shown("Money"), "20") << "counted once the first hold ended";
    Step(40);

    EXPECT_EQ(RewardFlight::Announce(*modules->money, 0, {}), 0) << "nothing to show";
    // With its only flight disabled nobody takes up the announcement, so the result is 0, no hold
    // is set and the balance goes straight to the label.
    flight->SetEnabled(false);
    EXPECT_EQ(RewardFlight::Announce(*modules->money, 4, {}), 0);
    modules->money->Add(4);
    EXPECT_EQ(Shown("Money"), "24") << "shown at once";
}

// Interrupts a running punch with a second one. A punch that started from the current scale would
// take the leftover as its base and leave the icon at the wrong size for good.
TEST_F(DisplayTest, ASecondPunchRestartsFromScaleOneRatherThanStacking)
{
    WalletDisplay* display = nullptr;
    Transform* icon = nullptr;
    build = [&](Scene&)
    {
        display = &Display<WalletDisplay>("Money");
        display->wallet = modules->money.get();
        display->animateWhenUpdated = true;
        icon = &Element(*canvasObject, "Icon", 0, 100, 50, 50).Owner().GetTransform();
        display->iconToAnimate = icon;
    };
    Start();
    modules->money->Add(1);
    Step(2);
    icon->SetLocalScale({3, 3, 3}); // anything a stacked punch could leave behind
    // The balance is 11, so this removal succeeds and punches the icon again; the reset to scale
    // one happens inside the call, before any frame.
    modules->money->TryRemove(1);
    EXPECT_EQ(icon->LocalScale(), Vector3::One()) << "the running punch is killed and the scale reset";
    Step(30);
    EXPECT_NEAR(icon->LocalScale().x, 1.0f, 1e-4f);
}

TEST_F(DisplayTest, ACurrentGameDisplayShowsTheResetWithoutAPunch)
{
    WalletDisplay* display = nullptr;
    Transform* icon = nullptr;
    build = [&](Scene& scene)
    {
        display = &Display<WalletDisplay>("Game");
        display->wallet = modules->money.get();
        // This type counts what was earned in the current game, so the label starts at 0 although
        // the wallet holds 10.
        display->type = WalletDisplay::WalletDisplayType::CurrentGameValue;
        display->animateWhenUpdated = true;
        icon = &Element(*canvasObject, "Icon", 0, 100, 50, 50).Owner().GetTransform();
        display->iconToAnimate = icon;
        scene.CreateObject("GameManager").AddComponent<Loomwork::Core::GameManager>();
    };
    Start();
    EXPECT_EQ(Shown("Game"), "0");
    modules->money->Add(7);
    EXPECT_EQ(Shown("Game"), "7");
    // Lets the punch caused by the added 7 run out, so that a changed scale below could come only
    // from the reset.
    Step(30);
    Loomwork::Core::GameManager::Instance()->StartGame(); // resets the current-game amounts
    EXPECT_EQ(Shown("Game"), "0");
    Step(2);
    EXPECT_FLOAT_EQ(icon->LocalScale().x, 1.0f);
    EXPECT_EQ(modules->money->CurrentAmount(), 17) << "the balance itself is untouched";
}

// A display listens to its wallet only while it is enabled. The subscriber count shows that
// listening begins and ends with the object's active state, and each enable reads the balance
// anew.
TEST_F(DisplayTest, AClosedDisplayCostsNothingAndShowsTheRightFigureWhenOpened)
{
    WalletDisplay* display = nullptr;
    build = [&](Scene&)
    {
        display = &Display<WalletDisplay>("Money", false);
        display->wallet = modules->money.get();
    };
    Start();
    // Taken while the display is closed, so it counts the other listeners alone.
    const std::size_t listeners = modules->money->OnWalletModified.SubscriberCount();
    modules->money->Add(5);
    display->Owner().SetActive(true);
    EXPECT_EQ(Shown("Money"), "15");
    EXPECT_EQ(modules->money->OnWalletModified.SubscriberCount(), listeners + 1);
    display->Owner().SetActive(false);
    EXPECT_EQ(modules->money->OnWalletModified.SubscriberCount(), listeners);
    // The balance of 15 stops at 0 and does not become -15. The closed display keeps its old text
    // until it is opened again.
    modules->money->Add(-30);
    EXPECT_EQ(Shown("Money"), "15");
    display->Owner().SetActive(true);
    EXPECT_EQ(Shown("Money"), "0");
}

// The image is given no sprite in the build; the display copies the wallet's sprite name to it
// when enabled.
TEST_F(DisplayTest, TheWalletsSpriteGoesOnItsImageBeforeTheFirstFrame)
{
    Image* image = nullptr;
    build = [&](Scene&)
    {
        auto& display = Display<WalletDisplay>("Money");
        modules->money->walletSprite = "sprites/Coin.png";
        display.wallet = modules->money.get();
        image = &Element(*canvasObject, "Icon", 0, 100, 50, 50).Owner().AddComponent<Image>();
        display.walletImage = image;
    };
    Start();
    EXPECT_EQ(image->spriteName, "sprites/Coin.png");
}

// ---------------------------------------------------------------------------------------------
// Scores

TEST_F(DisplayTest, AScoreDisplayShowsTheCurrentScoreOrTheBest)
{
    build = [&](Scene&)
    {
        auto& current = Display<ScoreDisplay>("Current");
        current.scoreData = modules->mainScore.get();
        current.suffix = " pts";
        auto& best = Display<ScoreDisplay>("Best");
        best.scoreData = modules->mainScore.get();
        best.scoreType = ScoreType::BestScore;
        best.prefix = "Best: ";
    };
    LoadNow("Splash");
    modules->mainScore->Add(20); // a best of 20 from an earlier game
    // Only the current score goes back to 0; the best of 20 stays, which gives the two displays
    // different figures to show.
    modules->mainScore->ResetScore();
    LoadNow("Menus");
    Step();
    EXPECT_EQ(Shown("Current"), "0 pts");
    EXPECT_EQ(Shown("Best"), "Best: 20");

    modules->mainScore->Add(15);
    EXPECT_EQ(Shown("Current"), "15 pts");
    EXPECT_EQ(Shown("Best"), "Best: 20") << "not beaten: the best display stays";
    // The score passes from 15 to 25 and beats the best of 20, so both labels change with one
    // call.
    modules->mainScore->Add(10);
    EXPECT_EQ(Shown("Current"), "25 pts");
    EXPECT_EQ(Shown("Best"), "Best: 25");
    // Takes 40 from 25 and stops at 0, since this score may not go below it.
    modules->mainScore->Remove(40);
    EXPECT_EQ(Shown("Current"), "0 pts");
}

TEST_F(DisplayTest, NegativeNumbersHaveALeadingMinusAndNoGrouping)
{
    build = [&](Scene&)
    {
        auto& current = Display<ScoreDisplay>("Current");
        // Without this flag the removal would stop at 0 and there would be no negative number to
        // show.
        modules->mainScore->allowBelow0 = true;
        current.scoreData = modules->mainScore.get();
    };
    Start();
    modules->mainScore->Remove(1234567);
    EXPECT_EQ(Shown("Current"), "-1234567");
}

// ---------------------------------------------------------------------------------------------
// Levels

TEST_F(DisplayTest, ALevelDisplayReadsItsNumberWhenEnabled)
{
    using Type = CurrentLevelDisplay::CurrentLevelType;
    build = [&](Scene&)
    {
        Display<CurrentLevelDisplay>("Current").type = Type::CurrentLevel;
        Display<CurrentLevelDisplay>("Next").type = Type::NextLevel;
        Display<CurrentLevelDisplay>("Continues").type = Type::CurrentContinuesLevel;
        Display<CurrentLevelDisplay>("NextContinues").type = Type::NextContinuesLevel;
        auto& odd = Display<CurrentLevelDisplay>("Odd");
        // Forces a value that no enumerator has. The prefix set below must not appear either, so
        // the label stays wholly empty.
        odd.type = static_cast<Type>(2);
        odd.prefix = "Level ";
    };
    // Three levels, so that two wins lead to the last one and a third win wraps round.
    options.levelsCount = 3;
    LoadNow("Splash");
    Levels()->WinCurrentLevel(1);
    Levels()->WinCurrentLevel(1);
    ASSERT_EQ(Levels()->CurrentLevelIndex(), 3);
    LoadNow("Menus");
    Step();
    EXPECT_EQ(Shown("Current"), "3");
    // The next number is simply the current one plus one; it reads 4 although there are only three
    // levels.
    EXPECT_EQ(Shown("Next"), "4");
    EXPECT_EQ(Shown("Continues"), "3");
    EXPECT_EQ(Shown("NextContinues"), "4");
    EXPECT_EQ(Shown("Odd"), "") << "a type outside the enumeration shows nothing";

    // After the last level the current one wraps while the continuous number goes on; the display
    // shows it only once enabled again.
    Levels()->WinCurrentLevel(1);
    // Still the old number: a won level does not reach a display that is already open.
    EXPECT_EQ(Shown("Current"), "3");
    SceneObject& current = *canvasObject->Find("Current");
    current.SetActive(false);
    current.SetActive(true);
    // The third win sends the current level from 3 back to 1, while the continuous number goes
    // from 3 to 4.
    EXPECT_EQ(Shown("Current"), "1");
    SceneObject& continues = *canvasObject->Find("Continues");
    continues.SetActive(false);
    continues.SetActive(true);
    EXPECT_EQ(Shown("Continues"), "4");
}

// The displays here are plain local objects without a scene or a label, so the name has to come
// from their fields alone, without anything that enabling sets up.
TEST(DisplayNames, DescribeTheDisplayForTooling)
{
    Loomwork::Modules::WalletSystem::Wallet money;
    money.walletName = "Gold";
    WalletDisplay wallet;
    wallet.wallet = &money;
    EXPECT_EQ(wallet.GetDisplayName(), "Wallet Display => Gold");

    Loomwork::Modules::ScoreSystem::ScoreData score;
    score.scoreName = "Kills";
    ScoreDisplay scoreDisplay;
    scoreDisplay.scoreData = &score;
    scoreDisplay.scoreType = ScoreType::BestScore;
    EXPECT_EQ(scoreDisplay.GetDisplayName(), "ScoreDisplay => Kills - BestScore");

    CurrentLevelDisplay level;
    level.type = CurrentLevelDisplay::CurrentLevelType::NextContinuesLevel;
    EXPECT_EQ(level.GetDisplayName(), "LevelDisplay => NextContinuesLevel");
}
