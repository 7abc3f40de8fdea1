/*
 * Tests how single field values pass between JSON and a TestMover, and how the type registry finds
 * the types that own those fields. Values are read through LoadContext::ReadFields with the type's
 * registered field list and written through each field's write function. The contexts here have no
 * database, so null asset and template references can be read but paths to them are refused. The
 * registry is one instance shared by these tests, so a registration made in one test remains for
 * those that follow.
 */
#include "engine/assets/FieldCodecs.h"
#include "engine/assets/LoadContext.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"
#include "tests/engine/assets/AssetTestTypes.h"

#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace Engine;
using namespace Testing;
using nlohmann::json;

namespace
{
// Looks the type up by its registered name on each call. TestMover must already be registered,
// since the pointer is dereferenced to give the returned reference.
const TypeInfo& MoverType()
{
    const TypeInfo* type = TypeRegistry::Instance().Find("TestMover");
    EXPECT_TRUE(type);
    return *type;
}

// Reads `fields` into a fresh mover with no database behind the context.
bool ReadMover(const json& fields, TestMover& mover, LoadContext& context)
{
    // The type info supplies both the field list and, through self, the object pointer that
    // ReadFields writes to.
    return context.ReadFields(MoverType(), MoverType().self(&mover), fields);
}
} // namespace

TEST(FieldCodecs, ReadGoodValuesOfEachKind)
{
    // Each row sets a few fields and checks just those. The rows include edges: 2147483647 is the
    // largest 32-bit int, a float field takes the integer 2, and an empty string or array is a
    // valid value. A colour given without alpha gets alpha 1, and in eight hex digits alpha comes
    // last, so "#ff000000" is red with alpha 0.
    const struct
    {
        const char* fields;
        std::function<void(const TestMover&)> check;
    } cases[] = {
        {R"({"lives": -7})", [](const TestMover& m) { EXPECT_EQ(m.lives, -7); }},
        {R"({"lives": 2147483647})", [](const TestMover& m) { EXPECT_EQ(m.lives, 2147483647); }},
        {R"({"speed": 2})", [](const TestMover& m) { EXPECT_FLOAT_EQ(m.speed, 2.0f); }},
        {R"({"speed": -0.25})", [](const TestMover& m) { EXPECT_FLOAT_EQ(m.speed, -0.25f); }},
        {R"({"flying": true})", [](const TestMover& m) { EXPECT_TRUE(m.flying); }},
        {R"({"label": ""})", [](const TestMover& m) { EXPECT_EQ(m.label, ""); }},
        {R"({"offset": [1, 2]})", [](const TestMover& m) { EXPECT_EQ(m.offset, Vector2(1, 2)); }},
        {R"({"direction": [1, 2, 3]})", [](const TestMover& m) { EXPECT_EQ(m.direction, Vector3(1, 2, 3)); }},
        {R"({"facing": [90, 0, 0]})", [](const TestMover& m)
         { EXPECT_LT(Quaternion::Angle(m.facing, Quaternion::Euler(90, 0, 0)), 0.01f); }},
        {R"({"tint": "#00FF00"})", [](const TestMover& m) { EXPECT_EQ(m.tint, Color(0, 1, 0, 1)); }},
        {R"({"tint": "#ff000000"})", [](const TestMover& m) { EXPECT_EQ(m.tint, Color(1, 0, 0, 0)); }},
        {R"({"tint": [0.5, 0.25, 0]})",
         [](const TestMover& m) { EXPECT_EQ(m.tint, Color(0.5f, 0.25f, 0, 1)); }},
        {R"({"tint": [0, 0, 0, 0.5]})", [](const TestMover& m) { EXPECT_EQ(m.tint, Color(0, 0, 0, 0.5f)); }},
        {R"({"mode": "Patrol"})", [](const TestMover& m) { EXPECT_EQ(m.mode, TestMode::Patrol); }},
        {R"({"weights": []})", [](const TestMover& m) { EXPECT_TRUE(m.weights.empty()); }},
        {R"({"flags": [false, true]})",
         [](const TestMover& m) {
             // The extra parentheses keep the comma inside the braces from splitting the macro's
             // arguments.
             EXPECT_EQ(m.flags, (std::vector<bool>{false, true}));
         }},
        {R"({"wallet": null, "spawn": null, "target": null})",
         [](const TestMover& m)
         {
             EXPECT_EQ(m.wallet, nullptr);
             EXPECT_FALSE(m.spawn.IsSet());
             EXPECT_FALSE(m.target);
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fields);
        // A new context and mover for each row, so neither errors nor values carry over from the
        // row before.
        LoadContext context(nullptr, "test.json");
        TestMover mover;
        EXPECT_TRUE(ReadMover(json::parse(c.fields), mover, context));
        EXPECT_FALSE(context.HasErrors());
        c.check(mover);
    }
}

TEST(FieldCodecs, RefuseBadValuesNamingThePlace)
{
    // The place is a path into the fields object. A wrong value inside an array adds its index, as
    // in "/direction/1", while a wrong array length is reported at the field itself. Range errors
    // differ from type errors: 3000000000 is an integer but exceeds 2147483647, and 1e300 is a
    // number but exceeds the largest float, about 3.4e38. Messages are compared in full, so
    // rewording one in the codecs means changing it here too.
    const struct
    {
        const char* fields;
        const char* place;
        const char* message;
    } cases[] = {
        {R"({"nope": 1})", "/nope", "unknown field 'nope' of TestMover"},
        {R"({"lives": 1.5})", "/lives", "expected an integer"},
        {R"({"lives": "3"})", "/lives", "expected an integer"},
        {R"({"lives": 3000000000})", "/lives", "integer out of range"},
        {R"({"lives": -3000000000})", "/lives", "integer out of range"},
        {R"({"speed": "fast"})", "/speed", "expected a number"},
        {R"({"speed": 1e300})", "/speed", "number out of range"},
        {R"({"flying": 1})", "/flying", "expected true or false"},
        {R"({"label": 5})", "/label", "expected a string"},
        {R"({"offset": [1, 2, 3]})", "/offset", "expected an array of 2 numbers"},
        {R"({"direction": [1, 2]})", "/direction", "expected an array of 3 numbers"},
        {R"({"direction": {"x": 1}})", "/direction", "expected an array of 3 numbers"},
        {R"({"direction": [1, "x", 3]})", "/direction/1", "expected a number"},
        {R"({"facing": [0, 0, 0, 1]})", "/facing", "expected an array of 3 numbers"},
        {R"({"tint": "#12345"})", "/tint", R"(expected a colour "#RRGGBB" or "#RRGGBBAA")"},
        {R"({"tint": "00FF00"})", "/tint", R"(expected a colour "#RRGGBB" or "#RRGGBBAA")"},
        {R"({"tint": [1, 1]})", "/tint", "expected an array of 3 to 4 numbers"},
        {R"({"tint": 7})", "/tint", R"(expected a colour: [r, g, b, a] or "#RRGGBBAA")"},
        {R"({"mode": 1})", "/mode", "expected one of: Idle, Patrol, Chase"},
        {R"({"mode": "chase"})", "/mode", "unknown value 'chase'; expected one of: Idle, Patrol, Chase"},
        {R"({"weights": 1})", "/weights", "expected an array"},
        {R"({"weights": [1, "a"]})", "/weights/1", "expected a number"},
        {R"({"flags": [true, 0]})", "/flags/1", "expected true or false"},
        {R"({"target": 5})", "/target",
         R"(expected a reference: "Root/Child", {"path": "Root/Child"}, {"id": "name"} or null)"},
        {R"({"target": {"id": "a", "path": "b"}})", "/target",
         R"(expected a reference: "Root/Child", {"path": "Root/Child"}, {"id": "name"} or null)"},
        {R"({"target": ""})", "/target", "empty reference"},
        {R"({"target": {"id": 3}})", "/target/id", "expected a string"},
        {R"({"waypoints": ["A", 4]})", "/waypoints/1",
         R"(expected a reference: "Root/Child", {"path": "Root/Child"}, {"id": "name"} or null)"},
        {R"({"wallet": 3})", "/wallet", "expected the path of a data asset (a string) or null"},
        {R"({"wallet": "data/Money.json"})", "/wallet", "data assets cannot be loaded here"},
        {R"({"spawn": ["t.json"]})", "/spawn", "expected the path of a template (a string) or null"},
        {R"({"spawn": "templates/Enemy.json"})", "/spawn", "templates cannot be loaded here"},
        {"[1]", "/", "expected an object of field values"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fields);
        // Captured anew for each row, so the match below cannot come from an earlier row's error.
        LogCapture log;
        LoadContext context(nullptr, "test.json");
        TestMover mover;
        EXPECT_FALSE(ReadMover(json::parse(c.fields), mover, context));
        // Stops here unless there is exactly one error, because the next lines index the first
        // one.
        ASSERT_EQ(context.Errors().size(), 1u);
        EXPECT_EQ(context.Errors()[0].place, c.place);
        EXPECT_EQ(context.Errors()[0].message, c.message);
        // The log line joins file, place and message, for example "test.json: /lives: integer out
        // of range".
        EXPECT_TRUE(log.Contains("test.json: " + std::string(c.place) + ": " + c.message, LogLevel::Error));
    }
}

TEST(FieldCodecs, WriteReadsBackToTheSameValue)
{
    // The reference fields and facing keep their defaults. They are still written and read back
    // with the rest, so the null that an unset reference writes must also be accepted on reading.
    TestMover source;
    source.speed = 3.25f;
    source.lives = -2;
    source.label = "a \"quoted\" label";
    source.flying = true;
    source.mode = TestMode::Chase;
    source.direction = {1, -2, 3};
    source.offset = {0.5f, 4};
    source.tint = {0.1f, 0.2f, 0.3f, 0.4f};
    source.weights = {1, 2, 3};
    source.flags = {true, false};
    json written = json::object();
    // Goes through the registered fields, so a newly registered one is written and read here
    // without a change to the loop; comparing its value still needs a line below.
    for (const FieldInfo& field : MoverType().fields)
        written[field.name] = field.write(&source);
    LoadContext context(nullptr, "dump.json");
    TestMover read;
    ASSERT_TRUE(ReadMover(written, read, context));
    // Exact comparison works for a float because JSON numbers are held as doubles: widening a
    // float and narrowing it again gives the same value.
    EXPECT_EQ(read.speed, source.speed);
    EXPECT_EQ(read.lives, source.lives);
    EXPECT_EQ(read.label, source.label);
    EXPECT_EQ(read.flying, source.flying);
    EXPECT_EQ(read.mode, source.mode);
    EXPECT_EQ(read.direction, source.direction);
    EXPECT_EQ(read.offset, source.offset);
    EXPECT_EQ(read.tint, source.tint);
    EXPECT_EQ(read.weights, source.weights);
    EXPECT_EQ(read.flags, source.flags);
    // Unset references write as null.
    EXPECT_TRUE(written["target"].is_null());
    EXPECT_TRUE(written["wallet"].is_null());
    EXPECT_TRUE(written["spawn"].is_null());
    // A value outside the enumeration's table is written as its number, so a dump still shows it.
    EXPECT_EQ(FieldCodec<TestMode>::Write(static_cast<TestMode>(9)), json(9));
}

TEST(TypeRegistry, FindsTypesByNameAndByClassAndRefusesASecondName)
{
    // The same TypeInfo must come back from both keys, the registered name and the C++ class, so
    // the pointers are compared and not just their contents.
    TypeRegistry& registry = TypeRegistry::Instance();
    const TypeInfo* mover = registry.Find("TestMover");
    ASSERT_TRUE(mover);
    EXPECT_EQ(mover, registry.Find(typeid(TestMover)));
    EXPECT_EQ(mover->kind, TypeInfo::Kind::Component);
    EXPECT_EQ(registry.Find("TestWallet")->kind, TypeInfo::Kind::Asset);
    EXPECT_EQ(registry.Find("Nope"), nullptr);
    EXPECT_EQ(registry.Find(typeid(TestUnregistered)), nullptr);
    // NameOf gives an answer even for a class Find does not know: a registered class yields its
    // registered name, while TestUnregistered yields its qualified C++ name. Transform and
    // SceneObject are named without a namespace.
    EXPECT_EQ(registry.NameOf(typeid(TestMover)), "TestMover");
    EXPECT_EQ(registry.NameOf(typeid(Transform)), "Transform");
    EXPECT_EQ(registry.NameOf(typeid(SceneObject)), "SceneObject");
    EXPECT_EQ(registry.NameOf(typeid(TestUnregistered)), "Testing::TestUnregistered");

    // A second registration under a taken name is kept aside: lookups still find the first.
    const std::size_t duplicates = registry.Duplicates().size();
    // Constructing the object is what registers the type, so the temporary needs no name. As the
    // name is taken, TestUnregistered does not become findable by its class either.
    ComponentType<TestUnregistered>("TestMover");
    EXPECT_EQ(registry.Find("TestMover"), mover);
    EXPECT_EQ(registry.Find(typeid(TestUnregistered)), nullptr);
    ASSERT_EQ(registry.Duplicates().size(), duplicates + 1);
    EXPECT_EQ(registry.Duplicates().back(), "TestMover");
}

TEST(TypeRegistry, RegistersFieldsDeclaredInABaseClass)
{
    // Looks up only the derived type. Its field list must include what the base class declares, or
    // ReadFields would refuse that key as an unknown field.
    const TypeInfo* counter = TypeRegistry::Instance().Find("TestDerivedCounter");
    ASSERT_TRUE(counter);
    TestDerivedCounter instance;
    LoadContext context(nullptr, "test.json");
    ASSERT_TRUE(
        context.ReadFields(*counter, counter->self(&instance), json::parse(R"({"count": 4, "step": 2})")));
    EXPECT_EQ(instance.count, 4);
    EXPECT_EQ(instance.step, 2);
}
