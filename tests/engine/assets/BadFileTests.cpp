/*
 * Feeds faulty input to the scene and template loaders and checks that it is refused with errors
 * that name the file and the place in it. A table pairs scenes of the "bad" folder with the errors
 * they must give, and one test walks it, looking in both the build's error list and the log. Later
 * tests make their input in memory: very deep nesting, templates that multiply, and good files cut
 * short or altered by one character. The last test checks path normalising by itself, without
 * loading a file.
 */
#include "engine/assets/JsonReader.h"
#include "engine/assets/JsonSceneBuild.h"
#include "engine/assets/LoadContext.h"
#include "engine/assets/Template.h"
#include "tests/engine/assets/AssetTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;
using namespace Testing;

namespace
{
// One error that a row waits for; file, place and message must all match the same reported error.
struct ExpectedError
{
    const char* file;
    // A slash-separated path to the faulty value, a line and column for a syntax error, or empty
    // when the file as a whole could not be found or named.
    const char* place;
    const char* message; // the whole message, or its start when it ends in "..."
};

// A scene and the errors it must give. The list is a minimum: the test looks for each entry and
// does not object to further errors.
struct BadScene
{
    const char* scene;
    std::vector<ExpectedError> errors;
};

// File and place must be equal in full; the message may be given by its beginning alone.
bool Matches(const LoadError& error, const ExpectedError& expected)
{
    const std::string message = expected.message;
    // A message of just "..." is taken literally. Treated as a prefix it would leave an empty
    // text, which every message starts with.
    const bool prefix = message.size() > 3 && message.ends_with("...");
    // For "unknown key 'componets' (an object takes..." the last three characters are dropped and
    // the rest must open the reported message, so the list of keys that follows can change without
    // touching the row.
    const bool messageOk =
        prefix ? error.message.starts_with(message.substr(0, message.size() - 3)) : error.message == message;
    return error.file == expected.file && error.place == expected.place && messageOk;
}

// Lists the reported errors one per line for a failure message, and says so plainly when there are
// none.
std::string Describe(const std::vector<LoadError>& errors)
{
    std::string text;
    for (const LoadError& e : errors)
        text += "\n  " + e.Text();
    return text.empty() ? "\n  (no errors)" : text;
}

// One fault per file; each row lists the errors it must produce (a nested file's own error first,
// then the "could not load" of each file that named it).
const std::vector<BadScene> badScenes = {
    {"BadJson", {{"scenes/BadJson.json", "line 3, column 23", "syntax error while parsing object key..."}}},
    {"NotAnObject", {{"scenes/NotAnObject.json", "/", R"(expected an object {"objects": [...]})"}}},
    {"UnknownTopKey",
     {{"scenes/UnknownTopKey.json", "/lights", R"(unknown key 'lights' (a scene has "objects"))"}}},
    {"Missing", {{"scenes/Missing.json", "", "file not found"}}},
    {"../outside", {{"scenes/../outside.json", "", "invalid scene name '../outside'"}}},
    {"UnknownComponent",
     {{"scenes/UnknownComponent.json", "/objects/0/components/1/type", "unknown component type 'Jetpack'"}}},
    {"AssetTypeAsComponent",
     {{"scenes/AssetTypeAsComponent.json", "/objects/0/components/0/type",
       "'TestWallet' is a data-asset type, not a component type"}}},
    {"TransformComponent",
     {{"scenes/TransformComponent.json", "/objects/0/components/0/type",
       R"(the Transform is set by the object's "transform" entry, not as a component)"}}},
    {"UnknownField",
     {{"scenes/UnknownField.json", "/objects/0/components/0/fields/sped",
       "unknown field 'sped' of TestMover"}}},
    {"WrongValueType",
     {{"scenes/WrongValueType.json", "/objects/1/children/0/components/0/fields/speed",
       "expected a number"}}},
    {"UnknownObjectKey",
     {{"scenes/UnknownObjectKey.json", "/objects/0/componets",
       "unknown key 'componets' (an object takes..."}}},
    {"MissingName", {{"scenes/MissingName.json", "/objects/0", R"(missing "name")"}}},
    {"BadLayer", {{"scenes/BadLayer.json", "/objects/0/layer", "expected a layer number from 0 to 31"}}},
    {"BadTransform",
     {{"scenes/BadTransform.json", "/objects/0/transform/position", "expected an array of 3 numbers"}}},
    {"DanglingPath",
     {{"scenes/DanglingPath.json", "/objects/1/components/0/fields/targetTransform",
       "no object 'Arena/Missing' in this file"}}},
    {"DanglingId",
     {{"scenes/DanglingId.json", "/objects/0/components/0/fields/waypoints/1",
       "no object with id 'ghost' in this file"}}},
    {"MissingTargetComponent",
     {{"scenes/MissingTargetComponent.json", "/objects/1/components/0/fields/partner",
       "object 'Plain' has no TestHealth component"}}},
    {"DuplicateId",
     {{"scenes/DuplicateId.json", "/objects/1/id", "id 'twin' is already used at /objects/0/id"}}},
    {"UnknownEnumName",
     {{"scenes/UnknownEnumName.json", "/objects/0/components/0/fields/mode",
       "unknown value 'Run'; expected one of: Idle, Patrol, Chase"}}},
    {"EnumAsNumber",
     {{"scenes/EnumAsNumber.json", "/objects/0/components/0/fields/mode",
       "expected one of: Idle, Patrol, Chase"}}},
    {"BadColour",
     {{"scenes/BadColour.json", "/objects/0/components/0/fields/tint",
       R"(expected a colour "#RRGGBB" or "#RRGGBBAA")"}}},
    {"MissingAsset",
     {{"data/Missing.json", "", "file not found"},
      {"scenes/MissingAsset.json", "/objects/0/components/0/fields/wallet",
       "could not load data asset 'data/Missing.json'"}}},
    {"BrokenAsset",
     {{"data/Broken.json", "/fields/startAmount", "integer out of range"},
      {"scenes/BrokenAsset.json", "/objects/0/components/0/fields/wallet",
       "could not load data asset 'data/Broken.json'"}}},
    {"WrongAssetType",
     {{"scenes/WrongAssetType.json", "/objects/0/components/0/fields/wallet",
       "'data/Settings.json' is a TestSettings, not a TestWallet"}}},
    {"EscapingPath",
     {{"scenes/EscapingPath.json", "/objects/0/components/0/fields/wallet",
       "invalid data-asset path '../good/data/wallets/Money.json'"}}},
    {"AssetCycle",
     {{"data/LinkB.json", "/fields/next",
       "reference cycle between data assets: data/LinkA.json -> data/LinkB.json -> data/LinkA.json"},
      {"data/LinkA.json", "/fields/next", "could not load data asset 'data/LinkB.json'"},
      {"scenes/AssetCycle.json", "/objects/0/components/0/fields/link",
       "could not load data asset 'data/LinkA.json'"}}},
    {"MissingTemplate",
     {{"templates/Missing.json", "", "file not found"},
      {"scenes/MissingTemplate.json", "/objects/1/template",
       "could not load template 'templates/Missing.json'"}}},
    {"TemplateCycle",
     {{"templates/CycleB.json", "/root/children/0/template",
       "reference cycle between templates: templates/CycleA.json -> templates/CycleB.json -> "
       "templates/CycleA.json"},
      {"templates/CycleA.json", "/root/children/0/template",
       "could not load template 'templates/CycleB.json'"},
      {"scenes/TemplateCycle.json", "/objects/0/template",
       "could not load template 'templates/CycleA.json'"}}},
    {"SpawnCycle",
     {{"data/SpawnLink.json", "/fields/spawn",
       "reference cycle between templates: templates/SelfSpawn.json -> data/SpawnLink.json -> "
       "templates/SelfSpawn.json"}}},
    {"PlacementWithComponents",
     {{"scenes/PlacementWithComponents.json", "/objects/0/components",
       "unknown key 'components' (a template placement takes template, id, name, active, transform)"}}},
    {"BrokenTemplate",
     {{"templates/Broken.json", "/root/components/0/fields/hp", "expected an integer"},
      {"scenes/BrokenTemplate.json", "/objects/0/template",
       "could not load template 'templates/Broken.json'"}}},
};

class BadSceneFiles : public AssetFileTest
{
protected:
    // The base constructor points the database at the given folder, so paths such as
    // "data/Broken.json" in the table resolve inside "bad".
    BadSceneFiles() : AssetFileTest("bad") {}
};
} // namespace

TEST_F(BadSceneFiles, EachFaultIsReportedWithItsFileAndPlaceAndRefusesTheScene)
{
    for (const BadScene& row : badScenes)
    {
        SCOPED_TRACE(row.scene);
        // The log is shared by all rows. Without clearing it, a message left by an earlier row
        // could satisfy the check for this one.
        log.Clear();
        JsonSceneBuild build(assets, row.scene, -1);
        float progress = 0.0f;
        // The cap of 100 steps turns a build that neither fails nor finishes into a failed check
        // instead of a hanging test run.
        for (int step = 0; step < 100 && !build.Failed() && progress < 1.0f; ++step)
            progress = build.Step();
        EXPECT_TRUE(build.Failed());
        // BuildScene takes a progress of 1 as the end of a successful build, so a refused scene
        // must stay below it.
        EXPECT_LT(progress, 1.0f);
        EXPECT_EQ(build.Take(), nullptr);
        for (const ExpectedError& expected : row.errors)
        {
            const auto& errors = build.Errors();
            // Searches the whole list, so the order in which the errors were reported is not
            // checked.
            const auto found = std::find_if(errors.begin(), errors.end(),
                                            [&](const LoadError& e) { return Matches(e, expected); });
            EXPECT_NE(found, errors.end()) << "missing " << expected.file << ": " << expected.place << ": "
                                           << expected.message << "\nfound:" << Describe(errors);
            // EXPECT_NE does not leave the test on failure, so the end iterator has to be kept
            // from being dereferenced here.
            if (found != errors.end())
            {
                // Uses the text of the error that was found, since the table may hold only the
                // start of its message.
                EXPECT_TRUE(log.Contains(found->Text(), LogLevel::Error));
            }
        }
    }
}

TEST_F(BadSceneFiles, AFailedFileIsNotCachedAndAGoodOneBesideItStays)
{
    EXPECT_EQ(BuildScene(assets, "BrokenAsset"), nullptr);
    // The scene's wallet file failed to load, so it must not count as a loaded asset.
    EXPECT_EQ(assets.LoadedAssetCount(), 0u);
    Template fine;
    EXPECT_TRUE(assets.LoadTemplate("templates/Fine.json", fine));
    EXPECT_EQ(BuildScene(assets, "BrokenTemplate"), nullptr);
    // The one template is Fine.json: the failed Broken.json neither joins it nor pushes it out.
    EXPECT_EQ(assets.LoadedTemplateCount(), 1u);
    // Asked again, the broken file is read again and reported again.
    log.Clear();
    EXPECT_EQ(assets.Load<TestWallet>("data/Broken.json"), nullptr);
    EXPECT_TRUE(log.Contains("data/Broken.json: /fields/startAmount: integer out of range", LogLevel::Error));
}

namespace
{
class HostileInput : public AssetFileTest
{
protected:
    // Returns the raw text of a good fixture file for a test to damage. If reading fails the test
    // is marked as failed but carries on with whatever text there is.
    std::string ReadGood(const std::string& path)
    {
        LoadContext context(nullptr, path);
        std::string text;
        // EXPECT is needed here: the ASSERT macros return without a value, which does not compile
        // in a function that returns a string.
        EXPECT_TRUE(JsonReader::ReadFile(FixtureRoot("good") + "/" + path, text, context));
        return text;
    }
};
} // namespace

TEST_F(HostileInput, DeepNestingIsRefusedBeforeParsing)
{
    // The limit is 128 levels and all the brackets stand on one line, so the 129th, at column 129,
    // is the first one too deep. That is the place the error names.
    assets.SetFileText("scenes/Deep.json", std::string(100000, '[') + std::string(100000, ']'));
    JsonSceneBuild build(assets, "Deep", -1);
    build.Step();
    ASSERT_TRUE(build.Failed());
    // Refusal comes within the first step and gives a single error, with no syntax errors piled on
    // top of it.
    ASSERT_EQ(build.Errors().size(), 1u);
    EXPECT_EQ(build.Errors()[0].Text(),
              "scenes/Deep.json: line 1, column 129: nested deeper than 128 levels");
    // Brackets inside strings are text, not nesting.
    assets.SetFileText("scenes/Brackets.json",
                       R"({"objects": [{"name": ")" + std::string(500, '[') + R"("}]})");
    // The 500 brackets in the name are well past the limit of 128, yet the scene must build.
    EXPECT_TRUE(BuildScene(assets, "Brackets"));
}

TEST_F(HostileInput, TemplatesThatMultiplyPastTheObjectLimitAreRefused)
{
    // Each level places the one below ten times: 11, 111, 1111, 11111, then 111111 objects.
    assets.SetFileText("templates/T0.json",
                       R"({"root": {"name": "T0", "children": [)" + std::string(R"({"name": "c"},)") +
                           R"({"name": "c"},)" +
                           R"({"name": "c"},{"name": "c"},{"name": "c"},{"name": "c"},)" +
                           R"({"name": "c"},{"name": "c"},{"name": "c"},{"name": "c"}]}})");
    // Level 1 places T0 ten times, level 2 places T1 ten times, and so on up to T4, the one
    // template the scene names.
    for (int level = 1; level <= 4; ++level)
    {
        std::string children;
        // The comma goes in front of each entry but the first, as JSON allows none after the last.
        for (int i = 0; i < 10; ++i)
            children += std::string(i ? "," : "") + R"({"template": "templates/T)" +
                        std::to_string(level - 1) + R"(.json"})";
        assets.SetFileText("templates/T" + std::to_string(level) + ".json",
                           R"({"root": {"name": "T", "children": [)" + children + "]}}");
    }
    assets.SetFileText("scenes/Swarm.json", R"({"objects": [{"template": "templates/T4.json"}]})");
    JsonSceneBuild build(assets, "Swarm", -1);
    while (!build.Failed() && build.Step() < 1.0f)
    {
    }
    EXPECT_TRUE(build.Failed());
    // T3 builds 11111 objects. The root of T4 and nine copies of it make 1 + 9 * 11111 = 100000,
    // which just fits; the tenth copy, at index 9, goes over, so the error points there.
    EXPECT_TRUE(log.Contains("templates/T4.json: /root/children/9: the file builds more than 100000 objects",
                             LogLevel::Error))
        << Describe(build.Errors());
    // The refusal of T4 must not spoil the templates below it: T3 stays under the limit and still
    // loads.
    Template t3;
    ASSERT_TRUE(assets.LoadTemplate("templates/T3.json", t3));
    EXPECT_EQ(assets.TemplateObjectCount(t3), 11111u);
}

// A damaged file may build or be refused; what each attempt must do is return. The count of those
// that built is checked at the end.
TEST_F(HostileInput, TruncatedAndCorruptedFilesFailCleanly)
{
    const std::string game = ReadGood("scenes/Game.json");
    assets.SetRoot(FixtureRoot("good"));
    // Cuts at every second length and eight characters at every third position make about 3.2
    // attempts per character of the file, so the bound below lets fewer than a third of them
    // build.
    std::size_t built = 0;
    // Starts with a cut of 0, an empty file, and stops short of the full length, so the undamaged
    // file is not counted.
    for (std::size_t cut = 0; cut < game.size(); cut += 2)
    {
        assets.SetFileText("scenes/Cut.json", game.substr(0, cut));
        // The comparison adds 1 for a scene that was built and 0 for a refused one.
        built += BuildScene(assets, "Cut") != nullptr;
    }
    // Characters that open, close or separate JSON parts, together with a digit, a letter and the
    // escape sign, so a hit can break the structure, a value or a string.
    const char replacements[] = {'"', '}', ']', '{', '0', ',', 'x', '\\'};
    for (std::size_t at = 0; at < game.size(); at += 3)
    {
        for (char c : replacements)
        {
            // Starts from the good text each time, so a file differs from it in at most one
            // character.
            std::string mutated = game;
            mutated[at] = c;
            assets.SetFileText("scenes/Mutated.json", mutated);
            built += BuildScene(assets, "Mutated") != nullptr;
        }
    }
    // Only cuts inside the trailing whitespace, and harmless mutations, still build.
    EXPECT_LT(built, game.size());

    // The same for a template, read afresh by a new database each time.
    const std::string enemy = ReadGood("templates/Enemy.json");
    for (std::size_t at = 0; at < enemy.size(); at += 2)
    {
        // A database keeps a template it has loaded, so reusing one could hand back an earlier
        // result in place of reading the altered text.
        AssetDatabase fresh;
        fresh.SetRoot(FixtureRoot("good"));
        std::string mutated = enemy;
        // Positions are even, so the two characters alternate: '}' at 0, a quote at 2, '}' at 4.
        mutated[at] = at % 4 == 0 ? '}' : '"';
        fresh.SetFileText("templates/Enemy.json", mutated);
        Template loaded;
        const bool loadedOk = fresh.LoadTemplate("templates/Enemy.json", loaded);
        // The return value and the template must agree: a refused load leaves no prototype behind,
        // and a successful one always has one.
        EXPECT_EQ(loadedOk, loaded.Prototype() != nullptr);
    }
}

// A ".." is fine while it stays inside the root: "data/x/../Money.json" becomes "data/Money.json",
// but "data/../../outside.json" climbs one level too many. Empty, absolute and backslash paths are
// refused, and so are "." and "data/", which name no file.
TEST(AssetPaths, AreNormalisedAndKeptInsideTheRoot)
{
    const struct
    {
        const char* path;
        const char* normal; // null: refused
    } cases[] = {
        {"data/wallets/Money.json", "data/wallets/Money.json"},
        {"./data//wallets/./Money.json", "data/wallets/Money.json"},
        {"data/x/../Money.json", "data/Money.json"},
        {"", nullptr},
        {"/etc/passwd", nullptr},
        {"../outside.json", nullptr},
        {"data/../../outside.json", nullptr},
        {"data\\Money.json", nullptr},
        {".", nullptr},
        {"data/", nullptr},
    };
    for (const auto& c : cases)
    {
        std::string normal;
        const bool ok = AssetDatabase::NormalizePath(c.path, normal);
        EXPECT_EQ(ok, c.normal != nullptr) << c.path;
        // The expectation above does not stop the test, so a path accepted by mistake gets here
        // with a null expected text, which must not be compared as a string.
        if (ok && c.normal)
        {
            EXPECT_EQ(normal, c.normal) << c.path;
        }
    }
}
