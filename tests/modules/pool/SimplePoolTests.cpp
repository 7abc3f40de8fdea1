/*
 * Exercises a pool that hands out existing scene objects in a fixed rotation. A helper builds the
 * pool and its child objects and numbers them by position, so that the number on a returned
 * component reveals whose turn it was. The tests watch two things that must stay independent: the
 * turn index, which moves only on a hand-out, and the objects' active state, which only despawning
 * changes.
 */
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "modules/pool/SimplePool.h"
#include "tests/modules/shared/ModulesTestSupport.h"

#include <gtest/gtest.h>
#include <vector>

using Loomwork::Modules::PoolSystem::SimplePool;

namespace
{
// Carries the position in the pool, by which a test recognises the object it received.
struct Marker : Engine::Component
{
    int number = 0;
};

class SimplePoolTest : public testing::Test
{
protected:
    // A pool on its own object holding `count` objects, each with a Marker numbered by position.
    SimplePool& MakePool(const char* name, int count, std::vector<Engine::SceneObject*>& made)
    {
        Engine::SceneObject& root = run.scene.CreateObject(name);
        SimplePool& pool = root.AddComponent<SimplePool>();
        for (int i = 0; i < count; ++i)
        {
            Engine::SceneObject& object = root.CreateChild(std::string(name) + std::to_string(i));
            object.AddComponent<Marker>().number = i;
            made.push_back(&object);
            // The list order is the hand-out order, and it matches the Marker numbers. `made` gets
            // the same objects, so a test can inspect them without asking the pool and moving its
            // turn.
            pool.pooledObjects.emplace_back(&object);
        }
        return pool;
    }

    ModulesTest::GameRun run;
    std::vector<Engine::SceneObject*> objects;
};
} // namespace

TEST_F(SimplePoolTest, HandsObjectsOutInTurnAndWrapsAround)
{
    SimplePool& pool = MakePool("Pool", 3, objects);
    std::vector<int> numbers;
    for (int i = 0; i < 4; ++i)
        numbers.push_back(pool.GetNextObject<Marker>()->number);
    EXPECT_EQ(numbers, (std::vector<int>{0, 1, 2, 0}));
    // Handing out activates nothing and deactivates nothing.
    for (Engine::SceneObject* object : objects)
        EXPECT_TRUE(object->ActiveSelf());
}

// The pooled children carry no SimplePool, so the first request fails on object 0. The turn still
// goes to 1, and the next request gets object 1 instead of trying object 0 again.
TEST_F(SimplePoolTest, ObjectWithoutTheComponentGivesNullButTheTurnMovesOn)
{
    SimplePool& pool = MakePool("Pool", 2, objects);
    EXPECT_EQ(pool.GetNextObject<SimplePool>(), nullptr);
    EXPECT_EQ(pool.CurrentIndex(), 1);
    EXPECT_EQ(pool.GetNextObject<Marker>()->number, 1);
}

// An object from another pool must stay active, and the overload taking a reference reports false
// for it. Despawning object 0 does not give it the next turn: the index stays at 1.
TEST_F(SimplePoolTest, DespawnDeactivatesOnlyItsOwnObjectsAndKeepsTheTurn)
{
    std::vector<Engine::SceneObject*> others;
    SimplePool& pool = MakePool("Pool", 3, objects);
    SimplePool& otherPool = MakePool("Other", 1, others);
    (void)otherPool;
    Marker* first = pool.GetNextObject<Marker>();
    pool.Despawn(others[0]->GetComponent<Marker>());
    EXPECT_TRUE(others[0]->ActiveSelf());
    pool.Despawn(first);
    EXPECT_FALSE(objects[0]->ActiveSelf());
    EXPECT_EQ(pool.CurrentIndex(), 1);
    // The type is spelled out because it cannot be deduced from nullptr. The call must simply do
    // nothing.
    pool.Despawn<Marker>(nullptr);
    EXPECT_FALSE(pool.Despawn(*others[0]));
}

// One object was handed out, yet three are deactivated: the pool goes by its list and keeps no
// record of what is in use.
TEST_F(SimplePoolTest, DespawnAllDeactivatesObjectsNeverHandedOut)
{
    SimplePool& pool = MakePool("Pool", 3, objects);
    pool.GetNextObject<Marker>();
    pool.DespawnAll();
    for (Engine::SceneObject* object : objects)
        EXPECT_FALSE(object->ActiveSelf());
    EXPECT_EQ(pool.CurrentIndex(), 1);
}

TEST_F(SimplePoolTest, EmptyPoolWarnsAndGivesNull)
{
    SimplePool& pool = MakePool("Pool", 0, objects);
    Engine::LogCapture log;
    EXPECT_EQ(pool.GetNextObject<Marker>(), nullptr);
    EXPECT_TRUE(log.Contains("no pooled objects to hand out", Engine::LogLevel::Warning));
}

TEST_F(SimplePoolTest, DestroyedObjectGivesNullInItsTurn)
{
    SimplePool& pool = MakePool("Pool", 2, objects);
    Engine::Destroy(*objects[0]);
    // The frame step gives the destroy request time to take effect before the pool is asked.
    run.runtime.StepFrame();
    EXPECT_EQ(pool.GetNextObject<Marker>(), nullptr);
    EXPECT_EQ(pool.GetNextObject<Marker>()->number, 1);
    // Despawning must also cope with the entry whose object is gone.
    pool.DespawnAll();
}

// Two hand-outs move the turn to index 2. After the list shrinks to one entry that index is out of
// range, so the rotation starts again at 0.
TEST_F(SimplePoolTest, ShortenedListRestartsTheTurn)
{
    SimplePool& pool = MakePool("Pool", 3, objects);
    pool.GetNextObject<Marker>();
    pool.GetNextObject<Marker>();
    pool.pooledObjects.resize(1);
    EXPECT_EQ(pool.GetNextObject<Marker>()->number, 0);
}
