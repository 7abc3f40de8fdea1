/*
 * Checks how a WalletsManager finds wallets by identifier, resets them and saves their balances.
 * The tests fill the manager's fields through AddManager and then call Setup, and only after that
 * look wallets up, reset or save. Balances live in the run's saves under "CurrentWalletValue" plus
 * the wallet's identifier, so a test that wants a stored balance writes that key before Setup. The
 * last test uses two runs on one folder to follow a balance from one run to the next.
 */
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "modules/wallets/WalletsManager.h"
#include "tests/modules/shared/ModulesTestSupport.h"

#include <gtest/gtest.h>
#include <memory>

using Loomwork::Modules::WalletSystem::Wallet;
using Loomwork::Modules::WalletSystem::WalletsManager;
using ModulesTest::Journal;

namespace
{
// The wallet assets of one run (assets are made fresh for every run, as a new process would).
struct WalletAssets
{
    // The start amounts differ so that a fallback or reset shows up: money goes back to 20, which
    // cannot be mistaken for an amount that was merely zeroed.
    WalletAssets()
    {
        money.walletID = "Money";
        money.startAmount = 20;
        diamond.walletID = "Diamond";
        diamond.startAmount = 0;
    }
    Wallet money;
    Wallet diamond;
};

// Leaves Setup to the caller, so a test can still change fields first, as the one with empty
// entries does with `money`. The manager gets addresses only; the wallets stay owned by the test.
WalletsManager& AddManager(ModulesTest::GameRun& run, WalletAssets& assets, std::vector<Wallet*> listed)
{
    auto& manager = run.scene.CreateObject("Wallets").AddComponent<WalletsManager>();
    manager.money = &assets.money;
    manager.wallets = std::move(listed);
    return manager;
}

class WalletsManagerTest : public testing::Test
{
protected:
    ModulesTest::GameRun run;
    WalletAssets assets;
};
} // namespace

TEST_F(WalletsManagerTest, SetupTakesInstanceAndFindsWalletsByIdentifier)
{
    // The stored 7 must win over the diamond's start amount of 0. Money has no stored value and so
    // shows its 20.
    run.Saves().Save("CurrentWalletValueDiamond", 7);
    WalletsManager& manager = AddManager(run, assets, {&assets.diamond});
    manager.Setup(ModulesTest::Manager());

    EXPECT_EQ(WalletsManager::Instance(), &manager);
    EXPECT_EQ(manager.Money(), &assets.money);
    Wallet* found = nullptr;
    ASSERT_TRUE(manager.TryGetWallet("Diamond", found));
    EXPECT_EQ(found, &assets.diamond);
    EXPECT_EQ(found->CurrentAmount(), 7);
    // Money is found although it is not listed in `wallets`.
    ASSERT_TRUE(manager.TryGetWallet("Money", found));
    EXPECT_EQ(found->CurrentAmount(), 20);
    // `found` still points to the money wallet here, so the null below proves that a failed lookup
    // clears the output.
    EXPECT_FALSE(manager.TryGetWallet("Gold", found));
    EXPECT_EQ(found, nullptr);
    // Only the listed wallets come back; money, reachable by identifier, is not added to them.
    EXPECT_EQ(manager.GetAllWallets(), (std::vector<Wallet*>{&assets.diamond}));
}

TEST_F(WalletsManagerTest, InstanceIsClearedWhenTheManagerIsFreed)
{
    WalletsManager& manager = AddManager(run, assets, {});
    manager.Setup(ModulesTest::Manager());
    Engine::Destroy(manager.Owner());
    // Instance is checked only after a full frame, so nothing is claimed about it between Destroy
    // and that frame.
    run.runtime.StepFrame();
    EXPECT_EQ(WalletsManager::Instance(), nullptr);
}

// Both wallets load 12 from the shared key, not twin's start amount of 3. Adding 1 to the twin
// gives 13, and Save keeps it because the unchanged diamond, still at 12, is not written over it.
TEST_F(WalletsManagerTest, FirstWalletWithAnIdentifierKeepsTheSlotAndBothShareTheKey)
{
    Wallet twin;
    twin.walletID = "Diamond";
    twin.startAmount = 3;
    run.Saves().Save("CurrentWalletValueDiamond", 12);
    WalletsManager& manager = AddManager(run, assets, {&assets.diamond, &twin});
    manager.Setup(ModulesTest::Manager());

    Wallet* found = nullptr;
    ASSERT_TRUE(manager.TryGetWallet("Diamond", found));
    EXPECT_EQ(found, &assets.diamond);
    EXPECT_EQ(twin.CurrentAmount(), 12);
    twin.Add(1);
    manager.Save();
    EXPECT_EQ(run.Saves().Load("CurrentWalletValueDiamond", -1), 13);
}

TEST_F(WalletsManagerTest, AListedWalletIdentifierWinsOverMoney)
{
    Wallet otherMoney;
    otherMoney.walletID = "Money";
    // `money` still points to assets.money, so two wallets compete for the identifier "Money".
    WalletsManager& manager = AddManager(run, assets, {&otherMoney});
    manager.Setup(ModulesTest::Manager());
    Wallet* found = nullptr;
    ASSERT_TRUE(manager.TryGetWallet("Money", found));
    EXPECT_EQ(found, &otherMoney);
}

TEST_F(WalletsManagerTest, ResetsVisitMoneyFirstAndAListedMoneyTwice)
{
    WalletsManager& manager = AddManager(run, assets, {&assets.diamond, &assets.money});
    manager.Setup(ModulesTest::Manager());
    assets.money.Add(5);
    assets.diamond.Add(2);
    Journal journal;
    // The event carries the amount of the current game, not the balance: it reports 0 while
    // CurrentAmount() is still 25.
    ModulesTest::Record(assets.money.OnCurrentGameAmountModified, journal, "money",
                        [](Wallet::WalletModifyData d) { return std::to_string(d.CurrentAmount); });
    ModulesTest::Record(assets.diamond.OnCurrentGameAmountModified, journal, "diamond",
                        [](Wallet::WalletModifyData d) { return std::to_string(d.CurrentAmount); });

    manager.ResetCurrentGameAmount();
    // Money is visited once through `money` and again as the second list entry, and the second
    // visit raises the event although the amount is already 0.
    EXPECT_EQ(journal, (Journal{"money 0", "diamond 0", "money 0"}));
    EXPECT_EQ(assets.money.CurrentAmount(), 25); // balances are kept

    journal.clear();
    // Unlike the reset above, this one also puts balances back to their start amounts, so money
    // drops from 25 to 20.
    manager.ResetAllWallets();
    EXPECT_EQ(journal, (Journal{"money 0", "diamond 0", "money 0"}));
    EXPECT_EQ(assets.money.CurrentAmount(), 20);
    EXPECT_EQ(assets.diamond.CurrentAmount(), 0);
}

TEST_F(WalletsManagerTest, EmptyEntriesAreWarnedAboutAndSkipped)
{
    // The capture has to exist before Setup, which is where the warnings are logged.
    Engine::LogCapture log;
    WalletsManager& manager = AddManager(run, assets, {nullptr, &assets.diamond});
    manager.money = nullptr;
    manager.Setup(ModulesTest::Manager());
    EXPECT_TRUE(log.Contains("wallets entry 0 is empty", Engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("no money wallet is set", Engine::LogLevel::Warning));
    // These three calls have no expectations of their own; they only have to get past the null
    // entry and the null money wallet.
    manager.ResetAllWallets();
    manager.ResetCurrentGameAmount();
    manager.Save();
    Wallet* found = nullptr;
    EXPECT_TRUE(manager.TryGetWallet("Diamond", found));
    EXPECT_EQ(manager.Money(), nullptr);
}

// Balances written at one run's save are the balances of the next run; wallets that did not change
// are not written at all.
TEST(WalletsPersistence, ChangedBalancesSurviveIntoTheNextRun)
{
    // Declared outside both blocks so that the folder outlives the first run and the second can
    // read it.
    ModulesTest::TempFolder folder;
    {
        ModulesTest::GameRun run(folder.Path());
        ASSERT_TRUE(run.IsPersistent());
        WalletAssets assets;
        WalletsManager& manager = AddManager(run, assets, {&assets.diamond});
        manager.Setup(ModulesTest::Manager());
        assets.money.Add(15);
        // Clears only the current game amount; the balance stays at 20 + 15 = 35 and is what gets
        // saved.
        assets.money.ResetCurrentGameAmount();
        manager.Save();
        EXPECT_FALSE(run.Saves().HasKey("CurrentWalletValueDiamond"));
    }
    {
        ModulesTest::GameRun run(folder.Path());
        // Fresh assets start at 20 again, so the 35 below can only come from the folder.
        WalletAssets assets;
        WalletsManager& manager = AddManager(run, assets, {&assets.diamond});
        manager.Setup(ModulesTest::Manager());
        EXPECT_EQ(assets.money.CurrentAmount(), 35);
        EXPECT_EQ(assets.money.CurrentGameAmount(), 0);
        EXPECT_EQ(assets.diamond.CurrentAmount(), 0);
        // Unchanged since loading: the save leaves a value written behind the wallet's back alone.
        run.Saves().Save("CurrentWalletValueMoney", 1);
        manager.Save();
        EXPECT_EQ(run.Saves().Load("CurrentWalletValueMoney", -1), 1);
    }
}
