/*
 * Checks the order in which the data folder is chosen: an explicit override as given, then an
 * absolute XDG_DATA_HOME, then the home folder, and the account's own home when neither variable
 * is set. Each case sets both variables through ScopedEnv, which restores the earlier values, so
 * no case depends on the machine or on the case before.
 */
#include "engine/storage/DataDirectory.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

using Engine::DataDirectory;

namespace
{
// Sets or clears an environment variable for one scope.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value) : _name(name)
    {
        // Copied at once, because changing the environment may invalidate the pointer from getenv.
        // An unset variable leaves _old empty, which differs from one set to an empty string.
        if (const char* old = std::getenv(name)) _old = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (_old)
            setenv(_name, _old->c_str(), 1);
        else
            unsetenv(_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive this object; the literals used here do.
    const char* _name;
    std::optional<std::string> _old;
};
} // namespace

TEST(DataDirectory, ResolvesFromOverrideThenXdgThenHome)
{
    const struct
    {
        const char* xdg;
        const char* home;
        const char* overrideDir;
        const char* expected;
    } cases[] = {
        {"/xdg", "/home/p", "", "/xdg/kestrune"},
        {"/xdg", "/home/p", "/chosen/dir", "/chosen/dir"},
        {nullptr, "/home/p", "relative/dir", "relative/dir"},
        {nullptr, "/home/p", "", "/home/p/.local/share/kestrune"},
        {"", "/home/p", "", "/home/p/.local/share/kestrune"},
        // A relative XDG_DATA_HOME is invalid and ignored.
        {"relative", "/home/p", "", "/home/p/.local/share/kestrune"},
    };
    for (const auto& c : cases)
    {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(DataDirectory::Resolve(c.overrideDir), std::filesystem::path(c.expected))
            << (c.xdg ? c.xdg : "(unset)") << " | " << c.overrideDir;
    }
}

TEST(DataDirectory, WithoutHomeUsesTheAccountsHomeFolder)
{
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    const std::filesystem::path dir = DataDirectory::Default();
    ASSERT_FALSE(dir.empty());
    EXPECT_TRUE(dir.is_absolute());
    EXPECT_EQ(dir.filename(), "kestrune");
    EXPECT_EQ(dir.parent_path().filename(), "share");
}
