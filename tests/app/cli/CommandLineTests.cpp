/*
 * Tests the command line in two ways: through the built program, whose exit code and printed text
 * are compared, and through direct calls to CheckCommandWords, NearestWord and TryFindAssets. The
 * exit codes follow one scheme: 0 for success, 1 for a failed run, 2 for wrong input. The asset
 * tests build small folder trees below a temporary folder and hand the lookup its places as plain
 * strings, so flag, environment, program path and build folder can be set freely without touching
 * the real ones.
 */
#include "app/cli/AssetFolder.h"
#include "app/cli/CommandWords.h"
#include "tests/support/CommandRunner.h"
#include "tests/support/TempFolder.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using Testing::RunCommand;

TEST(CommandLine, VersionIsTheProjectsVersion)
{
    const Testing::CommandResult r = RunCommand("--version");
    EXPECT_EQ(r.code, 0);
    // The std::string comes first because two C strings cannot be joined with +. The comparison is
    // exact, so any extra line in the output fails it.
    EXPECT_EQ(r.out, std::string("kestrune ") + KESTRUNE_VERSION + "\n");
}

// A slip names the word it did not know, the nearest known one when there is one, and the help.
TEST(CommandLine, UnknownWordsAreNamedWithTheNearestMatchAndTheHelp)
{
    const struct
    {
        const char* args;
        // A part of the line, not all of it: the play and run rows stop before the pointer to the
        // help, and the last row, an option without its value, checks that pointer alone.
        const char* says;
    } cases[] = {
        {"paly", "error: unknown command 'paly' (did you mean 'play'?); see 'kestrune --help'"},
        {"smi --levels 2", "error: unknown command 'smi' (did you mean 'sim'?); see 'kestrune --help'"},
        {"xyzzy", "error: unknown command 'xyzzy'; see 'kestrune --help'"},
        {"sim --sed 4",
         "error: unknown option '--sed' of 'kestrune sim' (did you mean '--seed'?); see 'kestrune "
         "sim --help'"},
        {"play --verbsoe",
         "error: unknown option '--verbsoe' of 'kestrune play' (did you mean '--verbose'?)"},
        {"run --sript=x.jsonl",
         "error: unknown option '--sript' of 'kestrune run' (did you mean '--script'?)"},
        {"sim --frobnicate",
         "error: unknown option '--frobnicate' of 'kestrune sim'; see 'kestrune sim --help'"},
        {"--versoin", "error: unknown option '--versoin' of 'kestrune' (did you mean '--version'?)"},
        {"sim --levels", "see 'kestrune sim --help'"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.args);
        const Testing::CommandResult r = RunCommand(c.args);
        EXPECT_EQ(r.code, 2);
        const std::vector<std::string> lines = Testing::OutputLines(r.out);
        // An assertion, because lines[0] is read next and would not exist for empty output. It
        // also keeps the message to a single line: the help is pointed to, not printed.
        ASSERT_EQ(lines.size(), 1u) << r.out;
        EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
    }
}

TEST(CommandLine, ValuesThatLookLikeOptionsAreNotTakenForThem)
{
    // A small parser of its own, so the result depends on these three options and not on what the
    // real commands offer.
    CLI::App app{"test", "kestrune"};
    CLI::App* sim = app.add_subcommand("sim");
    int levels = 0;
    bool quiet = false;
    std::string script;
    sim->add_option("--levels", levels);
    sim->add_option("--script", script);
    sim->add_flag("--quiet", quiet);
    // The words are laid out like argv, with the program's name first. The error text is dropped,
    // as these cases ask only for yes or no.
    const auto check = [&app](std::vector<const char*> words)
    {
        std::string error;
        return Kestrune::App::CheckCommandWords(app, static_cast<int>(words.size()), words.data(), error);
    };
    // A flag takes no value, so the word after --quiet is judged as an option itself. Starting
    // with a known name, here --levels, does not make it known.
    EXPECT_FALSE(check({"kestrune", "sim", "--quiet", "--levels-of-fun"}));
    EXPECT_FALSE(check({"kestrune", "sim", "--quiet", "-q"}));
    EXPECT_TRUE(check({"kestrune", "sim", "--levels", "-3"})) << "a negative number is a value";
    EXPECT_TRUE(check({"kestrune", "sim", "--script", "--odd-name.jsonl"})) << "an option's value";
    // With = the value sits in the same word, so the next word is not swallowed as a value and
    // --quiet must pass as an option.
    EXPECT_TRUE(check({"kestrune", "sim", "--script=--odd-name.jsonl", "--quiet"}));
    EXPECT_TRUE(check({"kestrune", "sim", "--", "--anything"})) << "after --, words are not options";
}

TEST(CommandLine, TheNearestWordIsASlipAwayOrNothing)
{
    // Both --levels and --level are listed to force a choice. By single-letter edits alone
    // '--levle' is two away from either; with a swap of neighbours counted as one step, --level is
    // one away and wins.
    const std::vector<std::string> words{"run", "sim", "play", "--seed", "--levels", "--level"};
    const struct
    {
        const char* typed;
        // Empty when nothing is close enough. The limit is not one fixed number of edits: 'fly' is
        // two from 'play' and gets nothing, while '--lvls' is two from '--levels' and gets it.
        const char* nearest;
    } cases[] = {
        {"paly", "play"}, {"sin", "sim"}, {"--sed", "--seed"},    {"--levle", "--level"},
        {"fly", ""},      {"banana", ""}, {"--lvls", "--levels"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Kestrune::App::NearestWord(c.typed, words), c.nearest) << c.typed;
}

TEST(CommandLine, EveryHelpNamesItsDefaultsAndTheExitCodes)
{
    const struct
    {
        const char* command;
        // Each text is searched for on its own, so the help may be reordered freely. A text like
        // '--seed UINT:UINT64=1' still ties the default to its option, and changing that default
        // means changing this table.
        std::vector<std::string> says;
    } cases[] = {
        {"--help",
         {"run", "sim", "play", "--version", "Exit codes: 0 success; 1 the run failed", "130 interrupted"}},
        {"run --help", {"default: 1/60", "default: $XDG_DATA_HOME/kestrune", "--seed UINT:UINT64=1", "Exit codes"}},
        {"sim --help",
         {"default: 1/30", "a fresh temporary folder", "--levels INT:INT 1-1000000=1", "--require-win",
          "=greedy", "Exit codes"}},
        {"play --help",
         {"--verbose", "--json", "=4", "kestrune.log", "default: $KESTRUNE_ASSETS", "Exit codes"}},
    };
    for (const auto& c : cases)
    {
        const Testing::CommandResult r = RunCommand(c.command);
        EXPECT_EQ(r.code, 0) << c.command;
        for (const std::string& text : c.says)
            EXPECT_NE(r.out.find(text), std::string::npos) << c.command << " lacks " << text << "\n" << r.out;
    }
}

TEST(CommandLine, RequireWinFailsWithOneWhenALevelIsLost)
{
    const Testing::CommandResult lost = RunCommand("sim --bot none --quiet --require-win");
    EXPECT_EQ(lost.code, 1) << lost.out;
    // Shows that the 1 comes from a lost level and not from some other failure.
    EXPECT_NE(lost.out.find("\"result\":\"Lose\""), std::string::npos) << lost.out;
    // The same flag with the default bot gives 0, so the exit code follows the result and not the
    // flag.
    const Testing::CommandResult won = RunCommand("sim --quiet --require-win");
    EXPECT_EQ(won.code, 0) << won.out;
}

// [SECTION] Where the assets are looked for

class AssetPlaces : public testing::Test
{
protected:
    // A folder that holds assets (a build.json), made below the test's folder.
    std::string Assets(const std::string& relative) const
    {
        const fs::path folder = temp / relative;
        fs::create_directories(folder);
        // The temporary stream closes at the end of this statement, so the file is on disk before
        // the path is returned. An empty JSON list is enough for the lookup.
        std::ofstream(folder / "build.json") << "[]";
        return folder.string();
    }
    // The folder exists but has no build.json, so a refusal is about what it lacks, not about a
    // missing folder.
    std::string Empty(const std::string& relative) const
    {
        fs::create_directories(temp / relative);
        return (temp / relative).string();
    }
    // Both results are cleared first, so a path or message left by an earlier call in the same
    // test cannot satisfy a later check.
    bool Find(const Kestrune::App::AssetPlaces& places)
    {
        found.clear();
        error.clear();
        return Kestrune::App::TryFindAssets(places, found, error);
    }
    Testing::TempFolder temp{"kestrune-assets"};
    std::string found, error;
};

TEST_F(AssetPlaces, TheFlagThenTheEnvironmentThenBesideTheProgramThenTheBuildTree)
{
    // Only the path counts; no program file is made there. From prefix/bin/kestrune the lookup
    // reaches prefix/share/kestrune/assets.
    const std::string program = (temp / "prefix/bin/kestrune").string();
    const std::string installed = Assets("prefix/share/kestrune/assets");
    const std::string flag = Assets("mine"), env = Assets("env"), source = Assets("source/assets");
    // All four places hold assets at the start, so each step below proves an order and not just a
    // find. The prefix doubles as the build folder, which puts the program inside it, as the last
    // step needs.
    Kestrune::App::AssetPlaces places{flag, env, program, (temp / "prefix").string(), source};
    ASSERT_TRUE(Find(places));
    EXPECT_EQ(found, flag);
    places.flag.clear();
    ASSERT_TRUE(Find(places));
    EXPECT_EQ(found, env);
    places.environment.clear();
    ASSERT_TRUE(Find(places));
    EXPECT_EQ(fs::path(found), fs::path(installed)) << "beside the program";
    // This place follows from the program's path and has no field of its own to clear, so the
    // folder itself has to go.
    fs::remove_all(installed);
    ASSERT_TRUE(Find(places)) << error;
    EXPECT_EQ(found, source) << "a program inside its build folder";
}

TEST_F(AssetPlaces, TheSourceTreeIsNotUsedByAProgramOutsideItsBuildFolder)
{
    const std::string source = Assets("source/assets");
    // The source folder does hold assets; the lookup fails because moved/bin lies outside the
    // build folder.
    const Kestrune::App::AssetPlaces places{"", "", (temp / "moved/bin/kestrune").string(),
                                            (temp / "build").string(), source};
    EXPECT_FALSE(Find(places));
    EXPECT_NE(error.find((temp / "moved/share/kestrune/assets").string()), std::string::npos) << error;
    EXPECT_NE(error.find("--assets DIR"), std::string::npos) << error;
    EXPECT_NE(error.find("KESTRUNE_ASSETS"), std::string::npos) << error;
}

TEST_F(AssetPlaces, AMissingFolderNamesEveryPlaceLookedAndTheFlag)
{
    // Here the program is inside the build folder, so the source tree is tried as well, and the
    // message must name both places.
    const Kestrune::App::AssetPlaces places{"", "", (temp / "build/app/kestrune").string(),
                                            (temp / "build").string(), Empty("source/assets")};
    EXPECT_FALSE(Find(places));
    EXPECT_NE(error.find((temp / "build/share/kestrune/assets").string()), std::string::npos) << error;
    EXPECT_NE(error.find((temp / "source/assets").string()), std::string::npos) << error;
    EXPECT_NE(error.find("--assets DIR"), std::string::npos) << error;
}

TEST_F(AssetPlaces, ANamedFolderWithoutAssetsIsRefusedWithoutLookingElsewhere)
{
    // Good assets beside the program, which the lookup would find if a wrong flag or variable
    // merely sent it on to the next place.
    const std::string installed = Assets("prefix/share/kestrune/assets");
    Kestrune::App::AssetPlaces places{Empty("typo"), "", (temp / "prefix/bin/kestrune").string(), "", ""};
    EXPECT_FALSE(Find(places));
    EXPECT_NE(error.find("'" + places.flag + "' (--assets)"), std::string::npos) << error;
    // The right side is built in full before the assignment, so places.executable still gives the
    // old path. The flag is now empty, which lets the variable decide.
    places = {"", Empty("env"), places.executable, "", ""};
    EXPECT_FALSE(Find(places));
    EXPECT_NE(error.find("(KESTRUNE_ASSETS)"), std::string::npos) << error;
}

TEST(CommandLine, AMissingAssetsFolderIsAnInputFault)
{
    // The folder exists and is empty. Running both commands shows that each passes the lookup's
    // failure on as exit code 2.
    Testing::TempFolder temp{"kestrune-cmd"};
    for (const std::string& args :
         {"sim --assets " + temp.Path().string(), "play --assets " + temp.Path().string()})
    {
        const Testing::CommandResult r = RunCommand(args);
        EXPECT_EQ(r.code, 2) << args;
        EXPECT_NE(r.out.find("error: no game assets in '" + temp.Path().string() + "' (--assets)"),
                  std::string::npos)
            << r.out;
    }
}
} // namespace
