// The particle emitter without drawing: bursts, rate, life, the pool's bound, its own random source,
// local space, and bursts asked for by a feedback player.
#include "engine/core/Runtime.h"
#include "engine/effects/particles/ParticleEmitter.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "tests/support/AllocationCounter.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace
{
using namespace Engine;

class ParticleEmitterTest : public testing::Test
{
protected:
    Runtime runtime;
    Scene& scene = runtime.Scenes().CreateScene("Effects");

    // Makes an emitter with default settings at a place. The frame has zero length, so the
    // component is set up without any particle time passing.
    ParticleEmitter& MakeEmitter(const Vector3& at = {})
    {
        SceneObject& o = scene.CreateObject("Sparks");
        o.GetTransform().SetPosition(at);
        auto& emitter = o.AddComponent<ParticleEmitter>();
        runtime.StepFrame(0.0f);
        return emitter;
    }
    // Collects what would be drawn at this moment. In an instance, centre holds the position in
    // its first three numbers and the size in the fourth; color is red, green, blue, alpha.
    std::vector<ParticleInstance> Drawn(const ParticleEmitter& emitter) const
    {
        std::vector<ParticleInstance> out;
        emitter.AppendInstances(out);
        return out;
    }
};

TEST_F(ParticleEmitterTest, ABurstLivesItsLifetimeAndTheRateKeepsSendingWhileEnabled)
{
    ParticleEmitter& emitter = MakeEmitter();
    emitter.lifetime = 0.5f;
    ASSERT_TRUE(emitter.Burst());
    // The default burst is 12 particles.
    EXPECT_EQ(emitter.AliveCount(), 12u);
    runtime.StepFrame(0.25f);
    EXPECT_EQ(emitter.AliveCount(), 12u);
    // 0.25 + 0.3 = 0.55 s, past the lifetime of 0.5.
    runtime.StepFrame(0.3f);
    EXPECT_EQ(emitter.AliveCount(), 0u);

    emitter.rate = 10.0f;
    // 20 frames of 0.01 s at 10 a second make 2 particles. One frame is worth only 0.1 of a
    // particle, so the emitter has to carry the fraction from frame to frame; rounding it off each
    // time would send none.
    for (int i = 0; i < 20; ++i)
        runtime.StepFrame(0.01f);
    EXPECT_EQ(emitter.AliveCount(), 2u);
    emitter.Owner().SetActive(false);
    // A burst on an inactive object is refused and says so through its result.
    EXPECT_FALSE(emitter.Burst());
}

TEST_F(ParticleEmitterTest, TheColourAndSizeGoFromStartToEndAndGravityPullsDown)
{
    ParticleEmitter& emitter = MakeEmitter();
    // With no speed of its own the particle moves by gravity alone, so any fall below the start
    // comes from that.
    emitter.speed = 0.0f;
    emitter.lifetime = 1.0f;
    emitter.startColor = {1, 0, 0, 1};
    emitter.endColor = {0, 0, 1, 0};
    emitter.startSize = 1.0f;
    emitter.endSize = 0.0f;
    emitter.burstCount = 1;
    emitter.Burst();
    // Frames are capped at a third of a second: two of a quarter make half the life.
    runtime.StepFrame(0.25f);
    runtime.StepFrame(0.25f);
    const std::vector<ParticleInstance> drawn = Drawn(emitter);
    ASSERT_EQ(drawn.size(), 1u);
    // At half the life each value is midway: red goes 1 to 0, blue 0 to 1, alpha 1 to 0 and the
    // size 1 to 0, so all four read 0.5.
    EXPECT_NEAR(drawn[0].color[0], 0.5f, 1e-4f);
    EXPECT_NEAR(drawn[0].color[2], 0.5f, 1e-4f);
    EXPECT_NEAR(drawn[0].color[3], 0.5f, 1e-4f);
    EXPECT_NEAR(drawn[0].centre[3], 0.5f, 1e-4f);
    EXPECT_LT(drawn[0].centre[1], 0.0f);
}

TEST_F(ParticleEmitterTest, AParticleIsDrawnWhereItsFlightPutsItAndStopsWhileTheGameIsPaused)
{
    ParticleEmitter& emitter = MakeEmitter({1, 2, 3});
    emitter.speed = 2.0f;
    // No variation and no spread leave nothing to chance, so the path can be worked out by hand.
    emitter.speedVariation = 0.0f;
    emitter.spread = 0.0f;
    emitter.burstCount = 1;
    emitter.Burst();
    for (int i = 0; i < 3; ++i)
        runtime.StepFrame(0.1f);
    // Straight up at 2 units a second, pulled down at 6: 2 t - 3 t^2 after t = 0.3.
    std::vector<ParticleInstance> drawn = Drawn(emitter);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_NEAR(drawn[0].centre[0], 1.0f, 1e-5f);
    // The start height 2, plus 2 x 0.3 = 0.6, less 3 x 0.09 = 0.27, gives 2.33. Adding up the
    // speed frame by frame would give a rise of 0.24 or 0.42 instead of 0.33, so the tolerance
    // holds the emitter to the exact curve whatever the frame length.
    EXPECT_NEAR(drawn[0].centre[1], 2.0f + 0.6f - 0.27f, 1e-5f);
    EXPECT_NEAR(drawn[0].centre[2], 3.0f, 1e-5f);

    // Ten frames with the time scale at zero: the particle neither moves nor ages.
    runtime.Clock().SetTimeScale(0.0f);
    for (int i = 0; i < 10; ++i)
        runtime.StepFrame(0.1f);
    drawn = Drawn(emitter);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_NEAR(drawn[0].centre[1], 2.33f, 1e-5f);
    EXPECT_EQ(emitter.AliveCount(), 1u);
}

TEST_F(ParticleEmitterTest, DeadParticlesMakeRoomForNewOnesInAFullPool)
{
    // The pool is made on creation: the object is activated once the size is set.
    SceneObject& o = scene.CreateObject("Sparks");
    o.SetActive(false);
    ParticleEmitter& small = o.AddComponent<ParticleEmitter>();
    small.maxParticles = 4;
    o.SetActive(true);
    small.lifetime = 0.5f;
    small.startSize = 1.0f;
    runtime.StepFrame(0.0f);
    // Two bursts of 12 ask for 24 particles; the pool keeps the 4 it has room for.
    small.Burst();
    small.Burst();
    EXPECT_EQ(small.AliveCount(), 4u);
    // Two frames and not one of 0.6 s, because a single frame is capped at a third of a second.
    // Together they outlast the lifetime of 0.5 s.
    runtime.StepFrame(0.3f);
    runtime.StepFrame(0.3f);
    EXPECT_EQ(small.AliveCount(), 0u);
    // Never drawn meanwhile, the dead still hold the pool; a burst sweeps them out.
    small.Burst();
    const std::vector<ParticleInstance> drawn = Drawn(small);
    ASSERT_EQ(drawn.size(), 4u);
    // Full start size means age zero: these are the new particles, not old ones left in the pool.
    for (const ParticleInstance& p : drawn)
        EXPECT_FLOAT_EQ(p.centre[3], 1.0f);

    // A rate emitter that is never drawn keeps sending out particles as the old ones die.
    small.burstCount = 0;
    // 20 a second living 0.5 s would keep 10 alive, more than the 4 places, so the pool stays
    // full. The 120 frames are 6 s, twelve lifetimes, in which each place has to be freed and
    // filled again many times.
    small.rate = 20.0f;
    for (int i = 0; i < 120; ++i)
        runtime.StepFrame(0.05f);
    EXPECT_EQ(small.AliveCount(), 4u);
}

TEST_F(ParticleEmitterTest, TheFullPoolDropsNewParticlesWithoutAllocating)
{
    ParticleEmitter& emitter = MakeEmitter();
    emitter.burstCount = 50;
    emitter.Burst();
    // Counted after the first burst, so only the overflowing burst and the frames after it are
    // measured.
    const std::size_t before = Testing::AllocationCount();
    emitter.Burst();
    for (int i = 0; i < 5; ++i)
        runtime.StepFrame(0.01f);
    // Read before the expectations, so that nothing the test framework allocates is counted. The
    // two bursts ask for 100 particles and 64 are kept.
    const std::size_t allocations = Testing::AllocationCount() - before;
    EXPECT_EQ(emitter.AliveCount(), 64u);
    EXPECT_EQ(allocations, 0u);
}

TEST_F(ParticleEmitterTest, TheSameSeedSendsTheSameParticlesAndTheGameRandomSourceIsUntouched)
{
    ParticleEmitter& a = MakeEmitter();
    ParticleEmitter& b = MakeEmitter();
    // Drawn from a copy of the game's generator: this tells its next number without advancing it.
    // If an emitter used the game's generator, the number read at the end would differ.
    const std::uint32_t gameNext = Random(runtime.Rng()).NextUInt();
    a.Burst();
    b.Burst();
    runtime.StepFrame(0.1f);
    const std::vector<ParticleInstance> da = Drawn(a);
    const std::vector<ParticleInstance> db = Drawn(b);
    ASSERT_EQ(da.size(), db.size());
    for (std::size_t i = 0; i < da.size(); ++i)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(da[i].centre[c], db[i].centre[c]);
    EXPECT_EQ(runtime.Rng().NextUInt(), gameNext);
}

TEST_F(ParticleEmitterTest, LocalParticlesMoveWithTheirObjectAndWorldOnesStay)
{
    for (const bool world : {true, false})
    {
        ParticleEmitter& emitter = MakeEmitter();
        emitter.worldSpace = world;
        emitter.speed = 0.0f;
        emitter.gravity = {};
        emitter.burstCount = 1;
        // The particle is born while the object is at the origin and the object moves afterwards.
        // With speed and gravity at zero, a change in its place can only come from following the
        // object: x stays 0 in world space and becomes 5 in local space.
        emitter.Burst();
        emitter.GetTransform().SetPosition({5, 0, 0});
        runtime.StepFrame(0.1f);
        const std::vector<ParticleInstance> drawn = Drawn(emitter);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_FLOAT_EQ(drawn[0].centre[0], world ? 0.0f : 5.0f) << (world ? "world" : "local");
    }
}

TEST_F(ParticleEmitterTest, EachEmissionSendsAlongTheObjectsUpAxisAsItsParentAndItselfAreTurnedThen)
{
    // A trail below a holder: the holder and the emitter's own object turn between emissions, and a later
    // emission follows the turn (each particle flies straight up its object's axis: no spread or gravity).
    SceneObject& holder = scene.CreateObject("Holder");
    SceneObject& shot = scene.CreateObject("Shot");
    shot.SetParent(&holder);
    auto& emitter = shot.AddComponent<ParticleEmitter>();
    emitter.speed = 1.0f;
    emitter.speedVariation = 0.0f;
    emitter.spread = 0.0f;
    emitter.gravity = {};
    emitter.burstCount = 1;
    emitter.lifetime = 10.0f;
    runtime.StepFrame(0.0f);
    // One emission: the local turns of the holder and of the emitter's object, and the world
    // direction their up axis should then have.
    struct Turn
    {
        Vector3 holderDegrees;
        Vector3 shotDegrees;
        Vector3 up;
    };
    // The first two rows are equal, so one emission follows another with no turn between. 90
    // degrees about z takes up to -x, and with both objects turned the 180 degrees point down. 90
    // about x takes up to +z. The last row turns all back, which an emitter holding on to an old
    // direction would miss.
    const Turn turns[] = {{{}, {}, {0, 1, 0}},          {{}, {}, {0, 1, 0}},
                          {{0, 0, 90}, {}, {-1, 0, 0}}, {{0, 0, 90}, {0, 0, 90}, {0, -1, 0}},
                          {{90, 0, 0}, {}, {0, 0, 1}},  {{}, {}, {0, 1, 0}}};
    for (const Turn& turn : turns)
    {
        holder.GetTransform().SetLocalEulerAngles(turn.holderDegrees);
        shot.GetTransform().SetLocalEulerAngles(turn.shotDegrees);
        // Removes the particle of the turn before, so that exactly one is drawn.
        emitter.Clear();
        emitter.Burst();
        runtime.StepFrame(1.0f);
        const std::vector<ParticleInstance> drawn = Drawn(emitter);
        ASSERT_EQ(drawn.size(), 1u);
        // Everything sits at the origin, so the particle's place is also its direction.
        // Normalising removes the distance, which the cap on the frame length makes shorter than
        // one unit.
        const Vector3 flown =
            Vector3{drawn[0].centre[0], drawn[0].centre[1], drawn[0].centre[2]}.Normalized();
        EXPECT_NEAR(flown.x, turn.up.x, 1e-5f) << turn.holderDegrees.x << " " << turn.holderDegrees.z;
        EXPECT_NEAR(flown.y, turn.up.y, 1e-5f) << turn.holderDegrees.x << " " << turn.holderDegrees.z;
        EXPECT_NEAR(flown.z, turn.up.z, 1e-5f) << turn.holderDegrees.x << " " << turn.holderDegrees.z;
    }
    // The cone follows a change of its spread: all round, some particle leaves downwards.
    emitter.spread = 180.0f;
    emitter.burstCount = 64;
    emitter.Clear();
    emitter.Burst();
    runtime.StepFrame(1.0f);
    // Starts above zero, so the check also fails if nothing is drawn. The last turn left the
    // objects upright, so a negative height means a particle that left downwards.
    float lowest = 1.0f;
    for (const ParticleInstance& p : Drawn(emitter))
        lowest = std::min(lowest, p.centre[1]);
    EXPECT_LT(lowest, 0.0f);
}

TEST_F(ParticleEmitterTest, AFeedbackPlayerBurstsTheEmittersOfItsTargetAtThePlayPosition)
{
    ParticleEmitter& emitter = MakeEmitter();
    emitter.speed = 0.0f;
    emitter.gravity = {};
    FeedbackPlayer& player = scene.CreateObject("Feedbacks").AddComponent<FeedbackPlayer>();
    FeedbackEffect burst;
    burst.type = FeedbackEffect::Type::Particles;
    burst.target = &emitter.Owner();
    player.effects = {burst};
    runtime.StepFrame(0.0f);
    ASSERT_TRUE(player.Play({2, 3, 4}));
    EXPECT_EQ(emitter.AliveCount(), static_cast<std::size_t>(emitter.burstCount));
    // The emitter stands at the origin and its particles have no speed, so a height of 3 can only
    // come from the play position.
    EXPECT_FLOAT_EQ(Drawn(emitter)[0].centre[1], 3.0f);

    LogCapture log;
    // A target without an emitter: the burst becomes a warning.
    player.effects[0].target = &scene.CreateObject("Nothing");
    player.Play();
    EXPECT_TRUE(log.Contains("finds no active ParticleEmitter", LogLevel::Warning));
}
} // namespace
