/*
 * Plays purchases and a merge on a loaded board and checks the burst objects that appear for them.
 * The fixture puts money in the pad's wallet, the tests click the pad or drop one button on
 * another, and the bursts are then found by name among the scene's root objects. Frames are
 * stepped between actions and checks to give the particles and the removal of old bursts time to
 * happen.
 */
#include "board/GameButton.h"
#include "board/SafeArea.h"
#include "board/StaticGameButton.h"
#include "engine/effects/particles/ParticleEmitter.h"
#include "modules/wallets/Wallet.h"
#include "tests/board/BoardFixture.h"

#include <string>
#include <vector>

using namespace BoardTesting;
using Engine::Vector3;
using Kestrune::Core::GameButton;

namespace
{
// The Board template: its pad, safe areas and the effects its BoardEffects plays.
class BoardEffects : public BoardFixture
{
protected:
    void SetUp() override
    {
        // The board comes first: Pad() and its wallet belong to the loaded scene.
        LoadBoard();
        RecordGroups();
        Pad().moneyWallet->Add(1000);
    }
    // The bursts of one kind alive in the scene, with where each was made.
    std::vector<const Engine::SceneObject*> Bursts(const std::string& name) const
    {
        std::vector<const Engine::SceneObject*> found;
        // Just the roots are searched, so a burst parented under another object would not be
        // counted. One already marked for destruction is left out even while the scene still lists
        // it.
        for (const auto& root : scene.Roots())
            if (root->Name() == name && root->ActiveInHierarchy() && !root->IsDestroyRequested())
                found.push_back(root.get());
        return found;
    }
    static std::size_t Particles(const Engine::SceneObject& burst)
    {
        // An object without an emitter counts as 0 particles, so a check for more than 0 fails
        // instead of reading through null.
        const auto* emitter = burst.GetComponent<Engine::ParticleEmitter>();
        return emitter ? emitter->AliveCount() : 0;
    }
};
} // namespace

TEST_F(BoardEffects, EachPurchaseBurstsAtThePadAndTheBurstGoesAway)
{
    Pad().Click();
    Frames(1);
    ASSERT_EQ(Bursts("PurchaseBurst").size(), 1u);
    // Valid only while the burst lives, so it is not used after the 60 frames that free it.
    const Engine::SceneObject& burst = *Bursts("PurchaseBurst")[0];
    EXPECT_GT(Particles(burst), 0u);
    EXPECT_LT(Vector3::Distance(burst.GetTransform().Position(), Pad().GetTransform().Position()), 1e-4f);

    Pad().Click();
    Frames(1);
    EXPECT_EQ(Bursts("PurchaseBurst").size(), 2u) << "one burst a purchase";
    Frames(60);
    EXPECT_TRUE(Bursts("PurchaseBurst").empty()) << "bursts are freed once played";

    // A refused purchase (no money) makes no burst.
    Pad().moneyWallet->TryRemove(Pad().moneyWallet->CurrentAmount());
    Pad().Click();
    Frames(1);
    EXPECT_TRUE(Bursts("PurchaseBurst").empty());
}

TEST_F(BoardEffects, AMergeBurstsWhereTheMergedButtonIs)
{
    Pad().Click();
    Pad().Click();
    Frames(1);
    GameButton* second = Area(1).CurrentGameButton();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(Bursts("MergeBurst").empty());

    const Vector3 target = Area(0).GetTransform().Position();
    Drop(*second, {target.x, GameButton::LiftHeight, target.z}, &Area(0));
    GameButton* merged = Area(0).CurrentGameButton();
    ASSERT_NE(merged, nullptr);
    // Two buttons of index 0 merge into one of index 1; a 0 here would mean that the drop did not
    // merge.
    ASSERT_EQ(merged->ButtonIndex(), 1);
    const auto bursts = Bursts("MergeBurst");
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_LT(Vector3::Distance(bursts[0]->GetTransform().Position(), merged->GetTransform().Position()),
              1e-4f);
    Frames(1);
    EXPECT_GT(Particles(*bursts[0]), 0u);
}
