/*
 * Pins the arithmetic, the events and the saving rules of a wallet, which keeps a stored balance
 * and an amount for the current game side by side. Changes go through both figures in turn, and a
 * journal records the four events as text so that one comparison checks values, order and the
 * absence of extra events. Saving is separate from changing: an operation flags the balance, and
 * Save writes only when the flag is set or writing is forced. The fixture sets the wallet up
 * before it starts recording, so the journal holds only what a test does afterwards.
 */
#include "engine/log/Log.h"
#include "modules/wallets/Wallet.h"
#include "tests/modules/shared/ModulesTestSupport.h"

#include <climits>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <ostream>

using Loomwork::Modules::WalletSystem::Wallet;
using ModulesTest::Journal;

namespace
{
// Doubled braces print as literal ones, so a record reads like "{13, 5, Add}": the resulting
// amount, the requested change and the operation.
std::string Format(const Wallet::WalletModifyData& data)
{
    return fmt::format("{{{}, {}, {}}}", data.CurrentAmount, data.ModifiedAmount,
                       ModulesTest::Name(data.Operation));
}

// Records all four events of a wallet, in the order they fire.
void RecordAll(Wallet& wallet, Journal& journal)
{
    // The journal follows the order in which the wallet fires its events, not the order of these
    // four subscriptions.
    ModulesTest::Record(wallet.OnCurrentAmountChanged, journal, "amount");
    ModulesTest::Record(wallet.OnWalletModified, journal, "wallet", Format);
    ModulesTest::Record(wallet.OnCurrentGameAmountChanged, journal, "game");
    ModulesTest::Record(wallet.OnCurrentGameAmountModified, journal, "gameModified", Format);
}

class WalletTest : public testing::Test
{
protected:
    // A wallet set up from an empty store: its balance is `startAmount`.
    Wallet& Make(int startAmount, bool hasMax = false, int max = 10)
    {
        // The id completes the store key, here CurrentWalletValueMoney, which the tests use to
        // prepare and inspect the store.
        wallet.walletID = "Money";
        wallet.startAmount = startAmount;
        wallet.hasMax = hasMax;
        wallet.max = max;
        // Setup raises events of its own when it loads the balance. Recording starts after it, so
        // each journal begins empty.
        wallet.Setup();
        RecordAll(wallet, journal);
        return wallet;
    }

    // Declared before the wallet, so the runtime and its store exist for the wallet's whole
    // lifetime.
    ModulesTest::GameRun run;
    Wallet wallet;
    Journal journal;
};
} // namespace

TEST_F(WalletTest, FreshWalletStartsAtItsStartAmountAndSavesNothingUnchanged)
{
    Make(10);
    EXPECT_EQ(wallet.CurrentAmount(), 10);
    EXPECT_EQ(wallet.CurrentGameAmount(), 0);
    // Loading the start amount does not flag the balance, so this Save leaves the store without an
    // entry.
    wallet.Save();
    EXPECT_FALSE(run.Saves().HasKey("CurrentWalletValueMoney"));
    EXPECT_EQ(wallet.StoreKey(), "CurrentWalletValueMoney");
}

// Add and TryRemove through the setter: floor at 0, the cap of hasMax, the requested amount in the
// record, and the event order (balance first, then the current-game amount).
struct WalletChangeCase
{
    const char* name;
    // GoogleTest finds this function by argument lookup and prints the case's name instead of the
    // bytes of the struct.
    friend void PrintTo(const WalletChangeCase& c, std::ostream* os) { *os << c.name; }
    int startAmount;
    bool hasMax;
    // Has an effect only with hasMax: AddWithinRange reaches 13 despite a max of 10.
    int max;
    bool remove; // TryRemove instead of Add
    int amount;
    // Lets TryRemove go ahead although the balance does not cover the amount. Add takes no such
    // argument, so its cases leave this false.
    bool force;
    // Add returns nothing, so its cases expect the true that the test body presets.
    bool expectedResult;
    int expectedBalance;
    // Has the same floor at 0 but not the cap: in AddCappedAtMax the balance stops at 10 while
    // this still grows by the full 5.
    int expectedGameAmount;
    // Empty for a refused removal, which must fire no event at all.
    Journal expectedJournal;
};

class WalletChangeTest : public WalletTest, public testing::WithParamInterface<WalletChangeCase>
{
};

TEST_P(WalletChangeTest, ChangesBothFiguresThroughTheSetter)
{
    const WalletChangeCase& c = GetParam();
    Make(c.startAmount, c.hasMax, c.max);
    bool result = true;
    if (c.remove)
        result = wallet.TryRemove(c.amount, c.force);
    else
        wallet.Add(c.amount);
    EXPECT_EQ(result, c.expectedResult);
    EXPECT_EQ(wallet.CurrentAmount(), c.expectedBalance);
    EXPECT_EQ(wallet.CurrentGameAmount(), c.expectedGameAmount);
    // Comparing the whole journal also fails on an extra event or a different order.
    EXPECT_EQ(journal, c.expectedJournal);
}

// Amount events depend on a comparison made after the floor but before the cap. In
// NegativeAddFloorsAtZero the game amount goes from 0 to -20, is floored to 0, equals the stored 0
// and fires no "game" event. At the cap the uncapped request still differs, so "amount" fires. The
// modified events fire for every accepted operation, even an add of 0, and carry the requested
// amount: AddCappedAtMax moves the balance by 2 but reports 5. Sums past INT_MAX, such as 8 +
// INT_MAX, stop at INT_MAX.
INSTANTIATE_TEST_SUITE_P(
    Cases, WalletChangeTest,
    testing::Values(
        WalletChangeCase{"AddWithinRange",
                         8,
                         false,
                         10,
                         false,
                         5,
                         false,
                         true,
                         13,
                         5,
                         {"amount 13", "wallet {13, 5, Add}", "game 5", "gameModified {5, 5, Add}"}},
        WalletChangeCase{"AddCappedAtMax",
                         8,
                         true,
                         10,
                         false,
                         5,
                         false,
                         true,
                         10,
                         5,
                         {"amount 10", "wallet {10, 5, Add}", "game 5", "gameModified {5, 5, Add}"}},
        // The request (15) differs from the stored 10, so the setter stores 10 again and notifies.
        WalletChangeCase{"AddAboveMaxAtMaxStillNotifies",
                         10,
                         true,
                         10,
                         false,
                         5,
                         false,
                         true,
                         10,
                         5,
                         {"amount 10", "wallet {10, 5, Add}", "game 5", "gameModified {5, 5, Add}"}},
        WalletChangeCase{"NegativeAddFloorsAtZero",
                         8,
                         false,
                         10,
                         false,
                         -20,
                         false,
                         true,
                         0,
                         0,
                         {"amount 0", "wallet {0, -20, Add}", "gameModified {0, -20, Add}"}},
        WalletChangeCase{"AddZeroNotifiesOnlyTheModifiedEvents",
                         8,
                         false,
                         10,
                         false,
                         0,
                         false,
                         true,
                         8,
                         0,
                         {"wallet {8, 0, Add}", "gameModified {0, 0, Add}"}},
        WalletChangeCase{
            "AddSaturatesAtIntMax",
            8,
            false,
            10,
            false,
            INT_MAX,
            false,
            true,
            INT_MAX,
            INT_MAX,
            {fmt::format("amount {}", INT_MAX), fmt::format("wallet {{{}, {}, Add}}", INT_MAX, INT_MAX),
             fmt::format("game {}", INT_MAX), fmt::format("gameModified {{{}, {}, Add}}", INT_MAX, INT_MAX)}},
        WalletChangeCase{"RemoveCovered",
                         20,
                         false,
                         10,
                         true,
                         5,
                         false,
                         true,
                         15,
                         0,
                         {"amount 15", "wallet {15, 5, Remove}", "gameModified {0, 5, Remove}"}},
        WalletChangeCase{"RemoveAllOfIt",
                         20,
                         false,
                         10,
                         true,
                         20,
                         false,
                         true,
                         0,
                         0,
                         {"amount 0", "wallet {0, 20, Remove}", "gameModified {0, 20, Remove}"}},
        WalletChangeCase{"RemoveNotCoveredIsRefused", 20, false, 10, true, 30, false, false, 20, 0, {}},
        WalletChangeCase{"ForcedRemoveFloorsAtZero",
                         20,
                         false,
                         10,
                         true,
                         30,
                         true,
                         true,
                         0,
                         0,
                         {"amount 0", "wallet {0, 30, Remove}", "gameModified {0, 30, Remove}"}},
        // A negative removal always passes the cover test and adds; INT_MIN saturates instead of overflowing.
        WalletChangeCase{"RemoveIntMinSaturates",
                         20,
                         false,
                         10,
                         true,
                         INT_MIN,
                         false,
                         true,
                         INT_MAX,
                         INT_MAX,
                         {fmt::format("amount {}", INT_MAX),
                          fmt::format("wallet {{{}, {}, Remove}}", INT_MAX, INT_MIN),
                          fmt::format("game {}", INT_MAX),
                          fmt::format("gameModified {{{}, {}, Remove}}", INT_MAX, INT_MIN)}}),
    ModulesTest::CaseName());

TEST_F(WalletTest, ModifiedListenerSeesTheNewBalanceAndTheOldGameAmount)
{
    Make(10);
    // Gives the game amount a value other than 0, so the old figure (4) and the new one (7) can be
    // told apart in the listener.
    wallet.Add(4);
    // The game amount is never negative, so a remaining -1 would mean that the listener did not
    // run.
    int seenGameAmount = -1;
    wallet.OnWalletModified.Subscribe([&](Wallet::WalletModifyData)
                                      { seenGameAmount = wallet.CurrentGameAmount(); });
    wallet.Add(3);
    // 10 + 4 + 3. The balance is complete before the modified event fires, while the game amount
    // is updated only after it.
    EXPECT_EQ(wallet.CurrentAmount(), 17);
    EXPECT_EQ(seenGameAmount, 4);
}

TEST_F(WalletTest, ResetWalletRestoresStartAmountAndReportsResetTwice)
{
    Make(10);
    wallet.Add(7);
    // Drops the events of the Add, so that only those of the reset are compared.
    journal.clear();
    wallet.ResetWallet();
    EXPECT_EQ(wallet.CurrentAmount(), 10);
    EXPECT_EQ(wallet.CurrentGameAmount(), 0);
    // The balance returns from 17 to 10 and the game amount from 7 to 0. Each modified record
    // carries 0 as its requested amount, because a reset asks for no particular change.
    EXPECT_EQ(journal,
              (Journal{"amount 10", "wallet {10, 0, Reset}", "game 0", "gameModified {0, 0, Reset}"}));
}

TEST_F(WalletTest, HasComparesWithTheBalance)
{
    Make(10);
    // The comparison includes equality, and a negative amount is covered by any balance. That is
    // also why a negative removal is never refused.
    EXPECT_TRUE(wallet.Has(10));
    EXPECT_TRUE(wallet.Has(-1));
    EXPECT_FALSE(wallet.Has(11));
}

// Which operations flag the balance for the next save.
struct WalletFlagCase
{
    const char* name;
    friend void PrintTo(const WalletFlagCase& c, std::ostream* os) { *os << c.name; }
    // A plain function pointer is enough because the lambdas in the cases capture nothing.
    void (*operation)(Wallet&);
    bool written;
};

class WalletSaveFlagTest : public WalletTest, public testing::WithParamInterface<WalletFlagCase>
{
};

TEST_P(WalletSaveFlagTest, SaveWritesOnlyAfterAChangeOfTheBalance)
{
    Make(10);
    GetParam().operation(wallet);
    wallet.Save();
    EXPECT_EQ(run.Saves().HasKey("CurrentWalletValueMoney"), GetParam().written);
    if (GetParam().written)
    {
        // The default of -1 cannot be a balance, so a missing entry cannot pass for a stored one.
        EXPECT_EQ(run.Saves().Load("CurrentWalletValueMoney", -1), wallet.CurrentAmount());
    }
}

// The flag follows the operation and not the difference in value: adding 0 leaves the balance at
// 10 and is still written. A refused removal, a reset of the game amount alone and a repeated
// Setup leave the flag unset.
INSTANTIATE_TEST_SUITE_P(
    Cases, WalletSaveFlagTest,
    testing::Values(WalletFlagCase{"Nothing", [](Wallet&) {}, false},
                    WalletFlagCase{"Add", [](Wallet& w) { w.Add(5); }, true},
                    WalletFlagCase{"AddZero", [](Wallet& w) { w.Add(0); }, true},
                    WalletFlagCase{"Remove", [](Wallet& w) { EXPECT_TRUE(w.TryRemove(3)); }, true},
                    WalletFlagCase{"RefusedRemove", [](Wallet& w) { EXPECT_FALSE(w.TryRemove(30)); }, false},
                    WalletFlagCase{"ResetWallet", [](Wallet& w) { w.ResetWallet(); }, true},
                    WalletFlagCase{"ResetCurrentGameAmountOnly",
                                   [](Wallet& w) { w.ResetCurrentGameAmount(); }, false},
                    WalletFlagCase{"SetupAgain", [](Wallet& w) { w.Setup(); }, false}),
    ModulesTest::CaseName());

TEST_F(WalletTest, SaveClearsTheFlagAndForceWritesAnyway)
{
    Make(10);
    wallet.Add(1);
    wallet.Save();
    // Serves as a marker: as long as 99 stays in the store, the wallet has not written.
    run.Saves().Save("CurrentWalletValueMoney", 99); // a write the wallet does not know about
    wallet.Save();
    EXPECT_EQ(run.Saves().Load("CurrentWalletValueMoney", -1), 99);
    // Forcing skips the flag and writes the wallet's own balance, 10 + 1 = 11, over the marker.
    wallet.Save(true);
    EXPECT_EQ(run.Saves().Load("CurrentWalletValueMoney", -1), 11);
}

TEST_F(WalletTest, StoredBalanceAboveMaxLoadsAsMax)
{
    // The stored value takes precedence over the start amount of 3, and the cap is applied while
    // loading: 500 becomes 100.
    run.Saves().Save("CurrentWalletValueMoney", 500);
    Make(3, true, 100);
    EXPECT_EQ(wallet.CurrentAmount(), 100);
}

TEST_F(WalletTest, SetupLoadsTheStoredBalanceAndZeroesTheGameAmount)
{
    run.Saves().Save("CurrentWalletValueMoney", 42);
    Make(3);
    // Raises the balance to 47 without saving, so the Setup below has something to discard.
    wallet.Add(5);
    journal.clear();
    wallet.Setup();
    EXPECT_EQ(wallet.CurrentAmount(), 42);
    EXPECT_EQ(wallet.CurrentGameAmount(), 0);
    // Loading announces the two new figures but fires neither modified event, since no operation
    // took place.
    EXPECT_EQ(journal, (Journal{"amount 42", "game 0"}));
}

TEST(WalletWithoutRuntime, SetupAndSaveWarnInsteadOfFailing)
{
    // No run is created in this test, so the wallet finds no engine runtime and has no store to
    // load from or save to.
    Engine::LogCapture log;
    Wallet wallet;
    wallet.walletID = "Money";
    wallet.Setup();
    wallet.Add(2);
    wallet.Save();
    // The default start amount of 10 plus the 2 added: the balance keeps working in memory without
    // a store.
    EXPECT_EQ(wallet.CurrentAmount(), 12);
    EXPECT_TRUE(log.Contains("Wallet Money: no engine runtime", Engine::LogLevel::Warning));
}
