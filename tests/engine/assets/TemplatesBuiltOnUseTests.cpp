/*
 * Tests when the templates named by an asset are built. Paths in a list of templates are checked
 * while the asset loads, but a file's contents are read at the first use of an entry, through
 * Prototype or IsSet, and the result is shared by copies of that entry. A single template field,
 * by contrast, is built during the load. A handle also has to cope with the end of the database it
 * came from, after which it reads as unset.
 */
#include "engine/assets/Template.h"
#include "tests/engine/assets/AssetTestSupport.h"

#include <memory>
#include <string>

using namespace Engine;
using Testing::AssetFileTest;
using Testing::TestSpawnList;

namespace
{
class TemplatesBuiltOnUse : public AssetFileTest
{
protected:
    // Serves the smallest template used here, a root with a name and nothing else, so the built
    // object's name tells which file it came from.
    void ServeTemplate(const std::string& name)
    {
        assets.SetFileText("templates/" + name + ".json", R"({"root": {"name": ")" + name + R"("}})");
    }
    // Both arguments are pasted in as raw JSON, so callers include the quotes: spawns holds the
    // array's elements separated by commas, and first is a complete value, null by default.
    void ServeList(const std::string& path, const std::string& spawns, const std::string& first = "null")
    {
        assets.SetFileText(path, R"({"type": "TestSpawnList", "fields": {"spawns": [)" + spawns +
                                     R"(], "first": )" + first + "}}");
    }
};
} // namespace

TEST_F(TemplatesBuiltOnUse, OnlyTheTemplatesUsedAreBuiltEachOnce)
{
    ServeTemplate("A");
    ServeTemplate("B");
    ServeTemplate("C");
    // A and B go into the list and C into the single field, so C accounts for the count of 1 after
    // the load. B is spelled with "./" to show that the stored path is normalised.
    ServeList("data/List.json", R"("templates/A.json", "templates/./B.json")", R"("templates/C.json")");
    const TestSpawnList* list = assets.Load<TestSpawnList>("data/List.json");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(assets.LoadedTemplateCount(), 1u) << "only the field read at load is built";
    ASSERT_EQ(list->spawns.size(), 2u);
    EXPECT_EQ(list->spawns[1].Path(), "templates/B.json");

    // A copy taken before the first use builds on its own use; the original then finds it built.
    const std::vector<Template> copies = list->spawns;
    const SceneObject* built = copies[1].Prototype();
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->Name(), "B");
    EXPECT_EQ(assets.LoadedTemplateCount(), 2u);
    // Asked only after the copy was built, since IsSet itself would build an entry not yet used.
    EXPECT_TRUE(list->spawns[1].IsSet());
    EXPECT_EQ(list->spawns[1].Prototype(), copies[1].Prototype());
    EXPECT_EQ(assets.LoadedTemplateCount(), 2u) << "A is still unbuilt";

    // A list naming a template already built points at it at once.
    ServeList("data/Again.json", R"("templates/C.json")");
    const TestSpawnList* again = assets.Load<TestSpawnList>("data/Again.json");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->spawns[0].Prototype(), list->first.Prototype());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(TemplatesBuiltOnUse, AMissingFileFailsTheLoadAndABrokenOneIsReportedAtItsFirstUse)
{
    // That the file exists is checked during the load, so a mistyped name fails the asset at once,
    // with one error for the file and one for the place that names it.
    ServeList("data/Missing.json", R"("templates/Nowhere.json")");
    EXPECT_EQ(assets.Load<TestSpawnList>("data/Missing.json"), nullptr);
    EXPECT_TRUE(log.Contains("templates/Nowhere.json: file not found", LogLevel::Error));
    EXPECT_TRUE(
        log.Contains("data/Missing.json: /fields/spawns/0: could not load template 'templates/Nowhere.json'",
                     LogLevel::Error));
    // A path that climbs out of the asset root is refused as invalid, whether or not such a file
    // exists.
    ServeList("data/Escaping.json", R"("../Outside.json")");
    EXPECT_EQ(assets.Load<TestSpawnList>("data/Escaping.json"), nullptr);
    EXPECT_TRUE(log.Contains("invalid template path '../Outside.json'", LogLevel::Error));

    log.Clear();
    // The file exists, so the load passes its check; the fault is in the contents, where a name
    // must be a string.
    assets.SetFileText("templates/Broken.json", R"({"root": {"name": 5}})");
    ServeList("data/Broken.json", R"("templates/Broken.json")");
    const TestSpawnList* list = assets.Load<TestSpawnList>("data/Broken.json");
    ASSERT_NE(list, nullptr) << "what a named file holds is read at its first use";
    EXPECT_TRUE(log.Lines().empty());
    // This IsSet is the first use: it reads the file, logs the error and answers false. The empty
    // log must therefore be checked before it.
    EXPECT_FALSE(list->spawns[0].IsSet());
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_TRUE(log.Contains("templates/Broken.json: /root/name", LogLevel::Error));
    const std::size_t reported = log.Lines().size();
    EXPECT_EQ(list->spawns[0].Clone(), nullptr);
    EXPECT_FALSE(list->spawns[0].IsSet());
    EXPECT_EQ(log.Lines().size(), reported + 1) << "read once: only the refused copy is reported again";
}

TEST_F(TemplatesBuiltOnUse, ACopyThatOutlivesItsDatabaseReadsUnset)
{
    // Declared outside the block so that it outlives both the database and the list it is copied
    // from.
    Template kept;
    {
        AssetDatabase own;
        own.SetFileText("templates/A.json", R"({"root": {"name": "A"}})");
        own.SetFileText("data/List.json",
                        R"({"type": "TestSpawnList", "fields": {"spawns": ["templates/A.json"]}})");
        const TestSpawnList* list = own.Load<TestSpawnList>("data/List.json");
        ASSERT_NE(list, nullptr);
        // Copied without being used, so the template has not been built when the database goes
        // away; the checks below then ask a handle that has nothing left to build from.
        kept = list->spawns[0];
    }
    EXPECT_FALSE(kept.IsSet());
    EXPECT_EQ(kept.Prototype(), nullptr);
}
