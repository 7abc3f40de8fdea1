/*
 * Registers the test assets and components under the names data files use for them, each with its
 * readable fields. The registration runs as the constants below are initialised, so no test has to
 * call it. The rest is the creation log of TestHealth: a single list that OnCreate appends to and
 * tests read and clear.
 */
#include "tests/engine/assets/AssetTestTypes.h"

#include "engine/assets/EnumNames.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/scene/SceneObject.h"

namespace Testing
{
namespace
{
// These are the spellings a data file must use. Their order matters too: the error for a bad value
// lists them as "Idle, Patrol, Chase", and the bad-file tests compare that text.
const Engine::EnumNames<TestMode>
    modeNames({{TestMode::Idle, "Idle"}, {TestMode::Patrol, "Patrol"}, {TestMode::Chase, "Chase"}});

const auto walletType = Engine::AssetType<TestWallet>("TestWallet")
                            .Field("walletID", &TestWallet::walletID)
                            .Field("startAmount", &TestWallet::startAmount)
                            .Field("hasMax", &TestWallet::hasMax)
                            .Field("max", &TestWallet::max);

const auto settingsType = Engine::AssetType<TestSettings>("TestSettings")
                              .Field("gameName", &TestSettings::gameName)
                              .Field("palette", &TestSettings::palette);

const auto linkType =
    Engine::AssetType<TestLink>("TestLink").Field("next", &TestLink::next).Field("spawn", &TestLink::spawn);

const auto spawnListType = Engine::AssetType<TestSpawnList>("TestSpawnList")
                               .FieldBuiltOnUse("spawns", &TestSpawnList::spawns)
                               .Field("first", &TestSpawnList::first);

// Covers plain values, an enum, maths types, object references, an asset, a template and lists, so
// one component exercises the reader and the cloner on each kind.
const auto moverType = Engine::ComponentType<TestMover>("TestMover")
                           .Field("speed", &TestMover::speed)
                           .Field("lives", &TestMover::lives)
                           .Field("label", &TestMover::label)
                           .Field("flying", &TestMover::flying)
                           .Field("mode", &TestMover::mode)
                           .Field("direction", &TestMover::direction)
                           .Field("offset", &TestMover::offset)
                           .Field("facing", &TestMover::facing)
                           .Field("tint", &TestMover::tint)
                           .Field("target", &TestMover::target)
                           .Field("targetTransform", &TestMover::targetTransform)
                           .Field("wallet", &TestMover::wallet)
                           .Field("spawn", &TestMover::spawn)
                           .Field("waypoints", &TestMover::waypoints)
                           .Field("weights", &TestMover::weights)
                           .Field("flags", &TestMover::flags);

const auto healthType = Engine::ComponentType<TestHealth>("TestHealth")
                            .Field("hp", &TestHealth::hp)
                            .Field("partner", &TestHealth::partner);

const auto linkHolderType =
    Engine::ComponentType<TestLinkHolder>("TestLinkHolder").Field("link", &TestLinkHolder::link);

// The first member pointer really has the type int TestBaseCounter::*, because count is declared
// in the base, so Field has to accept a pointer to a base's member.
const auto counterType = Engine::ComponentType<TestDerivedCounter>("TestDerivedCounter")
                             .Field("count", &TestDerivedCounter::count)
                             .Field("step", &TestDerivedCounter::step);
} // namespace

std::vector<std::string>& TestHealth::Created()
{
    // Built on the first call, so it is ready whichever source file's statics are initialised
    // first.
    static std::vector<std::string> created;
    return created;
}

void TestHealth::OnCreate()
{
    // With hp set to 43 beforehand a Turret logs "Turret:43"; had OnCreate run before the fields
    // were set, it would log the default, "Turret:5".
    Created().push_back(Owner().Name() + ":" + std::to_string(hp));
}
} // namespace Testing
