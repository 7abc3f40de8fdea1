#pragma once

#include <string>
#include <vector>

namespace CLI
{
class App;
}

namespace Kestrune::App
{
// The choice nearest to `word` by edit distance, when it is close enough to be a slip (a few letters
// off); empty otherwise.
std::string NearestWord(const std::string& word, const std::vector<std::string>& choices);

// Looks over a command line before it is parsed for a command or option `app` does not know. False,
// with `error` naming the word, the nearest known one and the help to read, when there is one.
bool CheckCommandWords(const CLI::App& app, int argc, const char* const* argv, std::string& error);
} // namespace Kestrune::App
