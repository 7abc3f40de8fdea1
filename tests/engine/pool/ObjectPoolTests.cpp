/*
 * Exercises ObjectPool through its public calls: warm-up, Spawn and Despawn, running out of
 * copies, lost copies, pools read from files and timed return. In most tests the copies carry a
 * PoolProbe, which writes the calls it gets into a static journal; the tests compare that journal,
 * the pool's counts and the captured log. A pool makes its first copies when it wakes, so its
 * settings have to be in place before its object becomes active. Handlers run inside Spawn and
 * Despawn, which lets a test act from within them.
 */
#include "engine/animation/Renderer.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Clone.h"
#include "engine/assets/Template.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/pool/ObjectPool.h"
#include "engine/pool/PoolLifetime.h"
#include "engine/pool/PooledObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "tests/engine/pool/PoolProbe.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;
using Testing::PoolProbe;
using Journal = std::vector<std::string>;

namespace
{
bool Near(const Vector3& a, const Vector3& b)
{
    return Vector3::Distance(a, b) < 1e-4f;
}

class ObjectPoolTest : public testing::Test
{
protected:
    Runtime runtime;
    LogCapture log;
    Scene& scene = runtime.Scenes().CreateScene("Battle");
    // Counts factory calls over all the pools a test makes and numbers the copies' names, so a
    // second pool carries on where the first stopped.
    int made = 0;

    // The probe journal is static and outlives a test, so lines left by the one before are dropped
    // here.
    void SetUp() override { PoolProbe::Journal().clear(); }

    // A pool whose copies are "<name>" objects with a probe, made by a factory; configured before it wakes.
    ObjectPool& MakePool(int capacity, ObjectPool::Overflow overflow = ObjectPool::Overflow::Grow,
                         const std::string& name = "Shot")
    {
        SceneObject& object = scene.CreateObject(name + "Pool");
        // Placed off the origin so that mixing up world and local positions would show: world x =
        // 1 is local x = -4 under this pool.
        object.GetTransform().SetLocalPosition({5.0f, 0.0f, 0.0f});
        // Components of an inactive object do not wake, which leaves time to set the fields and
        // the factory. SetActive(true) below wakes the pool, and it then makes its copies.
        object.SetActive(false);
        ObjectPool& pool = object.AddComponent<ObjectPool>();
        pool.capacity = capacity;
        pool.overflow = overflow;
        // The name is captured by value because the pool keeps the factory and calls it after
        // MakePool() has returned, when it grows or replaces a lost copy.
        pool.SetFactory(
            [this, name](SceneObject& parent)
            {
                ++made;
                SceneObject& copy = parent.CreateChild(name + std::to_string(made));
                copy.AddComponent<PoolProbe>();
                return &copy;
            });
        object.SetActive(true);
        return pool;
    }
    // The object must carry a probe, as the pointer is followed without a check.
    static PoolProbe& Probe(SceneObject* o) { return *o->GetComponent<PoolProbe>(); }
};
} // namespace

TEST_F(ObjectPoolTest, WarmsUpItsCapacityAsInactiveChildrenThatHaveNotWoken)
{
    ObjectPool& pool = MakePool(3);
    EXPECT_EQ(made, 3);
    EXPECT_EQ(pool.CountAll(), 3u);
    EXPECT_EQ(pool.CountReady(), 3u);
    EXPECT_EQ(pool.CountSpawned(), 0u);
    int copies = 0;
    for (const auto& child : pool.Owner().Children())
    {
        // Children without a probe are passed over, so only the factory's copies are counted.
        if (!child->GetComponent<PoolProbe>()) continue;
        ++copies;
        EXPECT_FALSE(child->ActiveSelf());
        EXPECT_TRUE(pool.Owns(*child));
    }
    EXPECT_EQ(copies, 3);
    EXPECT_TRUE(PoolProbe::Journal().empty()) << "nothing of a copy wakes before its first spawn";
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ObjectPoolTest, SpawnPlacesAndActivatesTheCopyAndDespawnPutsItBack)
{
    ObjectPool& pool = MakePool(2);
    const Quaternion turn = Quaternion::Euler(0.0f, 90.0f, 0.0f);
    SceneObject* shot = pool.Spawn({1.0f, 2.0f, 3.0f}, turn);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(shot->ActiveInHierarchy());
    EXPECT_TRUE(Near(shot->GetTransform().Position(), {1.0f, 2.0f, 3.0f})) << "world position, not local";
    EXPECT_LT(Quaternion::Angle(shot->GetTransform().Rotation(), turn), 0.01f);
    EXPECT_TRUE(pool.IsSpawned(*shot));
    EXPECT_TRUE(shot->GetComponent<PooledObject>()->IsSpawned());
    EXPECT_EQ(pool.CountSpawned(), 1u);
    const std::string n = shot->Name();
    // Comparing the full list fixes the order: the copy is created and enabled first, and then
    // told that it was spawned.
    EXPECT_EQ(PoolProbe::TakeJournal(), (Journal{n + ".Create", n + ".Enable", n + ".Spawned"}));

    EXPECT_TRUE(pool.Despawn(*shot));
    EXPECT_FALSE(shot->ActiveSelf());
    // The other way round on the way back: the copy hears of its despawn while still enabled and
    // is switched off afterwards.
    EXPECT_EQ(PoolProbe::TakeJournal(), (Journal{n + ".Despawned", n + ".Disable"}));
    EXPECT_EQ(pool.CountReady(), 2u);

    SceneObject* again = pool.Spawn({0.0f, 0.0f, 9.0f});
    EXPECT_EQ(again, shot) << "the copy despawned last is handed out first";
    EXPECT_EQ(PoolProbe::TakeJournal(), (Journal{n + ".Enable", n + ".Spawned"})) << "created once only";
    EXPECT_TRUE(Near(again->GetTransform().Position(), {0.0f, 0.0f, 9.0f}));
    // Both copies date from the warm-up; the spawns since then did not call the factory again.
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ObjectPoolTest, RefusesToDespawnWhatItDidNotSpawn)
{
    ObjectPool& pool = MakePool(2);
    ObjectPool& other = MakePool(1, ObjectPool::Overflow::Grow, "Spark");
    SceneObject* shot = pool.Spawn({});
    SceneObject* spark = other.Spawn({});
    SceneObject* ready = nullptr;
    // One of the two copies is spawned, so the child with a probe that is not spawned is the ready
    // one.
    for (const auto& child : pool.Owner().Children())
        if (child->GetComponent<PoolProbe>() && !pool.IsSpawned(*child)) ready = child.get();
    ASSERT_TRUE(shot && spark && ready);
    // The clone brings a PooledObject marker along, so it looks like a pooled copy but must not
    // pass for one.
    SceneObject* copyOfShot = Clone(*shot, &scene.CreateObject("Elsewhere"));
    ASSERT_TRUE(copyOfShot);
    SceneObject& stranger = scene.CreateObject("Stranger");

    const struct
    {
        const char* what;
        SceneObject* object;
        const char* warning;
    } cases[] = {
        {"an object of no pool", &stranger, "ObjectPool 'ShotPool': 'Stranger' did not come from this pool"},
        {"a copy of another pool", spark, "did not come from this pool"},
        {"a clone of a spawned copy", copyOfShot, "did not come from this pool"},
        {"a ready copy", ready, "is already despawned"},
    };
    // Cleared so that the journal shows only what the refused calls do, which must be nothing.
    PoolProbe::Journal().clear();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        log.Clear();
        EXPECT_FALSE(pool.Despawn(*c.object));
        EXPECT_TRUE(log.Contains(c.warning, LogLevel::Warning))
            << (log.Lines().empty() ? "" : log.Lines()[0].text);
    }
    EXPECT_TRUE(PoolProbe::Journal().empty());
    EXPECT_TRUE(spark->ActiveSelf());
    EXPECT_EQ(pool.CountSpawned(), 1u);
    EXPECT_EQ(other.CountSpawned(), 1u);
    EXPECT_FALSE(copyOfShot->GetComponent<PooledObject>()->Pool()) << "the clone's marker names no pool";
    EXPECT_FALSE(copyOfShot->GetComponent<PooledObject>()->Despawn());
}

TEST_F(ObjectPoolTest, WhenEveryCopyIsInUseTheOverflowSettingDecides)
{
    const struct
    {
        ObjectPool::Overflow overflow;
        bool spawns;
        bool reusesFirst;
        std::size_t copiesAfter;
        const char* warning; // null: silent
    } cases[] = {
        {ObjectPool::Overflow::Grow, true, false, 3,
         "ObjectPool 'ShotPool': all 2 objects are in use; it grew to 3 (capacity 2)"},
        {ObjectPool::Overflow::Refuse, false, false, 2,
         "ObjectPool 'ShotPool': all 2 objects are in use; the spawn is refused"},
        {ObjectPool::Overflow::ReuseOldest, true, true, 2, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.overflow));
        log.Clear();
        // A new pool for each case under the same name, so that the expected messages fit
        // whichever case runs. The third spawn below is the first that finds no ready copy.
        ObjectPool& pool = MakePool(2, c.overflow);
        SceneObject* first = pool.Spawn({});
        SceneObject* second = pool.Spawn({});
        ASSERT_TRUE(first && second);
        SceneObject* third = pool.Spawn({0.0f, 1.0f, 0.0f});
        EXPECT_EQ(third != nullptr, c.spawns);
        EXPECT_EQ(third == first, c.reusesFirst);
        EXPECT_EQ(pool.CountAll(), c.copiesAfter);
        // A copy that is reused gets its despawn call before it goes out again, so its handlers
        // see a complete round.
        EXPECT_EQ(Probe(first).despawns, c.reusesFirst ? 1 : 0);
        if (c.warning)
            EXPECT_TRUE(log.Contains(c.warning, LogLevel::Warning))
                << (log.Lines().empty() ? "" : log.Lines()[0].text);
        else
            EXPECT_TRUE(log.Lines().empty());
        if (c.reusesFirst)
        {
            // The oldest is now the second; the reused first counts as the newest.
            SceneObject* fourth = pool.Spawn({});
            EXPECT_EQ(fourth, second);
        }
    }
}

TEST_F(ObjectPoolTest, AGrowingPoolWarnsOnlyTheFirstTime)
{
    ObjectPool& pool = MakePool(2, ObjectPool::Overflow::Grow);
    // Spawns three to six each add a copy, so the pool grows four times but logs a single line,
    // written at the step from 2 to 3.
    for (int i = 0; i < 6; ++i)
        ASSERT_NE(pool.Spawn({}), nullptr);
    EXPECT_EQ(pool.CountAll(), 6u);
    EXPECT_EQ(log.Count("ShotPool"), 1u);
    EXPECT_TRUE(
        log.Contains("all 2 objects are in use; it grew to 3 (capacity 2); further growth is not reported",
                     LogLevel::Warning));
}

TEST_F(ObjectPoolTest, ReclaimsCopiesThatSwitchedThemselvesOffWhenItRunsShort)
{
    // With reclaiming on, the third spawn takes a back, gives it its despawn call and hands it
    // out: two copies and a silent log. With it off, a still counts as in use and the pool grows
    // to three with a warning.
    for (bool reclaim : {true, false})
    {
        SCOPED_TRACE(reclaim);
        log.Clear();
        ObjectPool& pool = MakePool(2);
        pool.reclaimInactive = reclaim;
        SceneObject* a = pool.Spawn({});
        SceneObject* b = pool.Spawn({});
        ASSERT_TRUE(a && b);
        a->SetActive(false); // a projectile ending itself on impact, never handed back
        EXPECT_TRUE(pool.IsSpawned(*a)) << "nothing is reclaimed before the pool runs short";
        SceneObject* c = pool.Spawn({});
        ASSERT_TRUE(c);
        EXPECT_EQ(c == a, reclaim);
        EXPECT_EQ(pool.CountAll(), reclaim ? 2u : 3u);
        EXPECT_EQ(Probe(a).despawns, reclaim ? 1 : 0);
        EXPECT_EQ(log.Lines().empty(), reclaim);
    }
}

TEST_F(ObjectPoolTest, ReplacesCopiesThatOthersDestroyedWithOneWarning)
{
    ObjectPool& pool = MakePool(2, ObjectPool::Overflow::Refuse);
    SceneObject* a = pool.Spawn({});
    ASSERT_TRUE(a);
    Destroy(*a);
    // Destroys the ready copy as well, so both are lost. Destruction waits for the end of the
    // frame, so the children can be walked meanwhile, and StepFrame() then removes them.
    for (const auto& child : pool.Owner().Children())
        if (child->GetComponent<PoolProbe>() && child.get() != a) Destroy(*child);
    runtime.StepFrame();
    EXPECT_EQ(pool.CountSpawned(), 1u) << "not noticed before the pool looks";

    SceneObject* b = pool.Spawn({});
    SceneObject* c = pool.Spawn({});
    EXPECT_TRUE(b && c && b != c);
    EXPECT_EQ(pool.CountAll(), 2u);
    EXPECT_EQ(pool.CountSpawned(), 2u);
    // Two copies from the warm-up and two replacements.
    EXPECT_EQ(made, 4);
    EXPECT_EQ(log.Count("a pooled object was destroyed instead of despawned"), 1u);
    // Checked before the last spawn, whose refusal may add a line of its own.
    EXPECT_EQ(log.Lines().size(), 1u) << "replacing lost copies up to the capacity is not growth";
    EXPECT_FALSE(pool.Spawn({})) << "still refuses beyond the capacity";
}

TEST_F(ObjectPoolTest, DespawnAllHandsBackEveryCopyOldestFirst)
{
    ObjectPool& pool = MakePool(3);
    SceneObject* a = pool.Spawn({});
    SceneObject* b = pool.Spawn({});
    SceneObject* c = pool.Spawn({});
    // Last in, first out: the same copy comes back at once, but now as the newest, so the order of
    // age becomes a, c, b.
    pool.Despawn(*b);
    b = pool.Spawn({});
    PoolProbe::Journal().clear();
    pool.DespawnAll();
    Journal despawned;
    // The journal also holds the Disable lines, which are left out to compare the despawn order
    // alone.
    for (const std::string& line : PoolProbe::TakeJournal())
        if (line.ends_with(".Despawned")) despawned.push_back(line);
    EXPECT_EQ(despawned,
              (Journal{a->Name() + ".Despawned", c->Name() + ".Despawned", b->Name() + ".Despawned"}));
    EXPECT_EQ(pool.CountSpawned(), 0u);
    EXPECT_EQ(pool.CountReady(), 3u);
}

TEST_F(ObjectPoolTest, HandlersMaySpawnAndDespawnFromInsideTheirCalls)
{
    ObjectPool& pool = MakePool(3);
    // The first copy spawned despawns itself at once; the second spawns a follower.
    bool spawnFollower = false;
    // Stops the chain: the follower runs the same handler, finds the count already at 1 and spawns
    // nothing more.
    int followers = 0;
    SceneObject* follower = nullptr;
    for (const auto& child : pool.Owner().Children())
        if (PoolProbe* p = child->GetComponent<PoolProbe>())
            p->onSpawned = [&](PoolProbe& self)
            {
                // Runs inside Spawn(), before that call has returned, so the pool has to cope with
                // a copy leaving or another going out halfway through.
                if (!spawnFollower)
                    pool.Despawn(self.Owner());
                else if (followers++ == 0)
                    follower = pool.Spawn({});
            };
    EXPECT_EQ(pool.Spawn({}), nullptr) << "despawned by its own OnSpawned";
    EXPECT_EQ(pool.CountSpawned(), 0u);
    EXPECT_EQ(pool.CountReady(), 3u);

    spawnFollower = true;
    SceneObject* leader = pool.Spawn({});
    ASSERT_TRUE(leader && follower && leader != follower);
    EXPECT_EQ(pool.CountSpawned(), 2u);
    EXPECT_EQ(Probe(leader).spawns, 2) << "the same copy: despawned last, handed out first";
    EXPECT_EQ(Probe(follower).spawns, 1);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ObjectPoolTest, SpawnOfAComponentTypeWarnsWhenTheCopyHasNone)
{
    ObjectPool& pool = MakePool(1);
    EXPECT_TRUE(pool.Spawn<PoolProbe>({}));
    // The component is looked for after the copy has gone out, so null does not mean that nothing
    // was spawned. The pool of one is already in use and grows by the factory's second copy, which
    // is why the warning names Shot2.
    EXPECT_EQ(pool.Spawn<Renderer>({}), nullptr);
    EXPECT_TRUE(log.Contains("the spawned 'Shot2' has no Renderer", LogLevel::Warning));
    EXPECT_EQ(pool.CountSpawned(), 2u) << "the copy stays spawned";
}

TEST_F(ObjectPoolTest, BadSettingsAreReportedAndNothingBreaks)
{
    // Active from the start, so the pool wakes inside AddComponent with neither a template nor a
    // factory.
    SceneObject& bare = scene.CreateObject("Bare");
    ObjectPool& empty = bare.AddComponent<ObjectPool>();
    EXPECT_TRUE(log.Contains("ObjectPool 'Bare': it has no template to copy", LogLevel::Error));
    EXPECT_EQ(empty.Spawn({}), nullptr);
    EXPECT_EQ(empty.CountAll(), 0u);
    empty.DespawnAll();

    log.Clear();
    ObjectPool& doomed = MakePool(1, ObjectPool::Overflow::Grow, "Doomed");
    // The object lives on until the frame ends, and a spawn asked for in between must be turned
    // down rather than hand out a copy that is about to vanish.
    Destroy(doomed.Owner());
    EXPECT_EQ(doomed.Spawn({}), nullptr);
    EXPECT_TRUE(log.Contains("the pool is being destroyed; the spawn is refused", LogLevel::Warning));
    runtime.StepFrame();

    log.Clear();
    // Taken as 0, the capacity gives no copies at the warm-up, so the very first spawn has to grow
    // the pool.
    ObjectPool& negative = MakePool(-5);
    EXPECT_TRUE(log.Contains("capacity -5 is outside 0 to 10000; 0 is used", LogLevel::Warning));
    EXPECT_TRUE(negative.Spawn({})) << "grows from nothing";
    EXPECT_EQ(negative.CountAll(), 1u);
}

TEST(ObjectPoolFile, PrewarmsCopiesOfTheTemplateItsFileNames)
{
    Runtime runtime;
    LogCapture log;
    // This test does without the fixture, so it clears the static journal itself.
    PoolProbe::Journal().clear();
    AssetDatabase& assets = runtime.Service<AssetDatabase>();
    // The texts are given in memory under the paths a real file would have; the pool's template
    // names the projectile's by its path.
    assets.SetFileText("templates/Projectile.json", R"({"root": {"name": "Projectile", "tag": "Projectile",
        "components": [{"type": "PoolProbe"}], "children": [{"name": "Trail"}]}})");
    assets.SetFileText("templates/Pools.json", R"({"root": {"name": "Pools", "components": [
        {"type": "ObjectPool", "fields": {"objectTemplate": "templates/Projectile.json", "capacity": 3,
                                          "overflow": "ReuseOldest", "reclaimInactive": false}}]}})");
    Template pools;
    ASSERT_TRUE(assets.LoadTemplate("templates/Pools.json", pools));
    Scene& scene = runtime.Scenes().CreateScene("Battle");
    // The pool wakes as part of cloning into the live scene, so its three copies are ready without
    // a frame in between.
    SceneObject* copy = pools.Clone(&scene.CreateObject("Battle"));
    ASSERT_TRUE(copy);
    ObjectPool* pool = copy->GetComponent<ObjectPool>();
    ASSERT_TRUE(pool);
    EXPECT_EQ(pool->overflow, ObjectPool::Overflow::ReuseOldest);
    EXPECT_FALSE(pool->reclaimInactive);
    EXPECT_EQ(pool->CountReady(), 3u);
    PoolProbe* projectile = pool->Spawn<PoolProbe>({0.0f, 0.0f, 4.0f});
    ASSERT_TRUE(projectile);
    EXPECT_TRUE(projectile->Owner().CompareTag("Projectile"));
    EXPECT_TRUE(projectile->Owner().Find("Trail"));
    EXPECT_EQ(projectile->spawns, 1);
    EXPECT_TRUE(log.Lines().empty());

    // The field takes one of its listed names; an unknown one fails the load of the template
    // instead of falling back to a default.
    assets.SetFileText("templates/BadPool.json", R"({"root": {"name": "P", "components": [
        {"type": "ObjectPool", "fields": {"overflow": "Recycle"}}]}})");
    Template bad;
    EXPECT_FALSE(assets.LoadTemplate("templates/BadPool.json", bad));
    EXPECT_TRUE(
        log.Contains("unknown value 'Recycle'; expected one of: Grow, Refuse, ReuseOldest", LogLevel::Error));
}

TEST_F(ObjectPoolTest, ALifetimeHandsTheCopyBackAfterItsScaledSeconds)
{
    SceneObject& burstPool = scene.CreateObject("Bursts");
    // Inactive during the set-up, as in MakePool(), so that the warm-up finds the capacity and the
    // factory.
    burstPool.SetActive(false);
    ObjectPool& bursts = burstPool.AddComponent<ObjectPool>();
    bursts.capacity = 1;
    bursts.SetFactory(
        [](SceneObject& parent)
        {
            SceneObject& burst = parent.CreateChild("Burst");
            // On a child: the copy's root is what goes back.
            burst.CreateChild("Sparks").AddComponent<PoolLifetime>().lifetime = 0.5f;
            return &burst;
        });
    burstPool.SetActive(true);

    SceneObject* burst = bursts.Spawn({});
    ASSERT_TRUE(burst);
    // Four frames use up 0.4 of the 0.5 seconds.
    for (int i = 0; i < 4; ++i)
        runtime.StepFrame(0.1f);
    EXPECT_TRUE(bursts.IsSpawned(*burst));
    runtime.Clock().SetTimeScale(0.0f);
    // These frames would add a full second, twice the lifetime, if the countdown ignored the time
    // scale.
    for (int i = 0; i < 10; ++i)
        runtime.StepFrame(0.1f);
    EXPECT_TRUE(bursts.IsSpawned(*burst)) << "paused";
    runtime.Clock().SetTimeScale(1.0f);
    // Two more frames make 0.6, past the limit however the tenths round.
    for (int i = 0; i < 2; ++i)
        runtime.StepFrame(0.1f);
    EXPECT_FALSE(bursts.IsSpawned(*burst));
    EXPECT_FALSE(burst->ActiveSelf());
    // The child's own flag stays on, so activating the root at the next spawn is enough to bring
    // it back.
    EXPECT_TRUE(burst->Find("Sparks")->ActiveSelf()) << "the root was deactivated, not the child";

    // Spawned again, the countdown starts over.
    ASSERT_EQ(bursts.Spawn({}), burst);
    // Read before another frame runs: the full 0.5 shows that spawning reset the countdown.
    EXPECT_FLOAT_EQ(burst->Find("Sparks")->GetComponent<PoolLifetime>()->Remaining(), 0.5f);

    // Outside any pool the object switches itself off.
    SceneObject& loose = scene.CreateObject("Loose");
    // Kept inactive until the lifetime is set, so the countdown starts from 0.1 and not from the
    // default.
    loose.SetActive(false);
    loose.AddComponent<PoolLifetime>().lifetime = 0.1f;
    loose.SetActive(true);
    for (int i = 0; i < 3; ++i)
        runtime.StepFrame(0.1f);
    EXPECT_FALSE(loose.ActiveSelf());
    EXPECT_TRUE(log.Lines().empty());
}
