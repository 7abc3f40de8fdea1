#include "tests/support/CommandRunner.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace
{
namespace fs = std::filesystem;

// The installed tree is whole and can be moved: the moved program finds its own assets (and not the
// build tree's, which a program outside the build folder never reads) and plays a level.
TEST(Install, AMovedInstallPlaysALevel)
{
    Testing::TempFolder folder{"kestrune-install"};
    const fs::path first = folder / "first", moved = folder / "elsewhere";
    const Testing::CommandResult install = Testing::RunShellLine(
        std::string(KESTRUNE_CMAKE) + " --install " + KESTRUNE_BINARY_DIR + " --prefix " + first.string());
    ASSERT_EQ(install.code, 0) << install.out;
    for (const char* file : {"bin/kestrune", "share/kestrune/assets/build.json",
                             "share/applications/org.kestrune.Kestrune.desktop",
                             "share/icons/hicolor/scalable/apps/kestrune.svg",
                             "share/metainfo/org.kestrune.Kestrune.metainfo.xml",
                             "share/doc/kestrune/README.md", "share/doc/kestrune/docs/architecture.md"})
        EXPECT_TRUE(fs::exists(first / file)) << file;
    fs::rename(first, moved);

    const Testing::CommandResult played = Testing::RunShellLine(
        "env -u KESTRUNE_ASSETS -u DISPLAY -u WAYLAND_DISPLAY " + (moved / "bin/kestrune").string() +
        " play --speed 0 --data-dir " + (folder / "data").string());
    ASSERT_EQ(played.code, 0) << played.out;
    EXPECT_NE(played.out.find("1 level played: 1 won"), std::string::npos) << played.out;
    EXPECT_EQ(Testing::RunShellLine((moved / "bin/kestrune").string() + " --version").code, 0);
}
} // namespace
