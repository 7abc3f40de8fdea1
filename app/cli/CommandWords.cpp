#include "app/cli/CommandWords.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstddef>

namespace Kestrune::App
{
namespace
{
// Edits (insert, delete, change, or swap two neighbours) that turn a into b.
std::size_t EditDistance(const std::string& a, const std::string& b)
{
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j)
        {
            d[i][j] = std::min(
                {d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0u : 1u)});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

// The command's long option names ("--seed"): a one-letter name is too short to be a slip's target.
std::vector<std::string> OptionNames(const CLI::App& command)
{
    std::vector<std::string> names;
    for (const CLI::Option* option : command.get_options())
        for (const std::string& name : option->get_lnames())
            names.push_back("--" + name);
    return names;
}

std::string Suggestion(const std::string& word, const std::vector<std::string>& choices)
{
    const std::string nearest = NearestWord(word, choices);
    return nearest.empty() ? "" : " (did you mean '" + nearest + "'?)";
}

// Whether the token is an option word rather than a value: "--name", "-x"; a negative number is a value.
bool IsOptionWord(const std::string& token)
{
    if (token.size() < 2 || token[0] != '-') return false;
    if (token == "--") return false;
    const char second = token[1];
    return second == '-' || (second != '.' && !(second >= '0' && second <= '9'));
}
} // namespace

std::string NearestWord(const std::string& word, const std::vector<std::string>& choices)
{
    std::string best;
    std::size_t bestDistance = 0;
    for (const std::string& choice : choices)
    {
        const std::size_t d = EditDistance(word, choice);
        if (best.empty() || d < bestDistance)
        {
            best = choice;
            bestDistance = d;
        }
    }
    // About a third of the word's letters, at least one: "--sed" finds "--seed", "paly" finds "play",
    // "fly" finds nothing.
    const std::size_t allowed = std::max<std::size_t>(1, (word.size() + 1) / 3);
    return !best.empty() && bestDistance <= allowed ? best : "";
}

bool CheckCommandWords(const CLI::App& app, int argc, const char* const* argv, std::string& error)
{
    const std::string program = app.get_name().empty() ? "kestrune" : app.get_name();
    const CLI::App* command = nullptr;
    for (int i = 1; i < argc; ++i)
    {
        const std::string token = argv[i];
        if (token == "--") break;
        const CLI::App& scope = command ? *command : app;
        const std::string where = command ? program + " " + command->get_name() : program;
        if (IsOptionWord(token))
        {
            const std::string name = token.substr(0, token.find('='));
            const std::string lookup = name.size() > 2 && name[1] != '-' ? name.substr(0, 2) : name;
            const CLI::Option* option = scope.get_option_no_throw(lookup);
            if (!option)
            {
                error = "unknown option '" + name + "' of '" + where + "'" +
                        Suggestion(name, OptionNames(scope)) + "; see '" + where + " --help'";
                return false;
            }
            // The option's value is the next word unless it came after '=' or the option takes none.
            if (name == token && option->get_items_expected_max() > 0 && i + 1 < argc) ++i;
            continue;
        }
        if (command) continue; // a positional word of the command: the parser judges it
        for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; }))
            if (sub->check_name(token)) command = sub;
        if (!command)
        {
            std::vector<std::string> names;
            for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; }))
                names.push_back(sub->get_name());
            error = "unknown command '" + token + "'" + Suggestion(token, names) + "; see '" + program +
                    " --help'";
            return false;
        }
    }
    return true;
}
} // namespace Kestrune::App
