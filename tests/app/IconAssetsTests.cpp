// The interface's icons and the shop's skin previews: SVG files on the 64 x 64 grid, and every sprite
// name the scenes, templates and data assets give resolves to a file as the painter looks it up.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

const fs::path Assets = KESTRUNE_ASSETS_DIR;

std::string FileText(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every value of the sprite fields below `node`, with where it was found.
void CollectSprites(const nlohmann::json& node, const std::string& where,
                    std::set<std::pair<std::string, std::string>>& out)
{
    if (node.is_object())
        for (const auto& [key, value] : node.items())
        {
            if ((key == "spriteName" || key.ends_with("Sprite")) && value.is_string() &&
                !value.get<std::string>().empty())
                out.insert({value.get<std::string>(), where});
            CollectSprites(value, where, out);
        }
    else if (node.is_array())
        for (const auto& value : node)
            CollectSprites(value, where, out);
}

TEST(Icons, EachIconAndSkinPreviewIsAnSvgOnTheSixtyFourGrid)
{
    std::vector<fs::path> files;
    for (const char* name : {"coin", "diamond", "star", "lock", "gear", "pause", "play", "music", "sound",
                             "vibration", "back", "shop", "levels", "hand", "ring", "info", "warning"})
        files.push_back(Assets / "icons" / (std::string(name) + ".svg"));
    for (const char* skin : {"classic", "bronze", "copper", "iron", "steel", "jade", "ruby", "sapphire",
                             "emerald", "obsidian", "gold", "crystal"})
        files.push_back(Assets / "images" / "skins" / (std::string(skin) + ".svg"));
    for (const fs::path& file : files)
    {
        const std::string name = file.stem().string();
        ASSERT_TRUE(fs::exists(file)) << file;
        const std::string svg = FileText(file);
        EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u) << name;
        EXPECT_NE(svg.find("viewBox=\"0 0 64 64\""), std::string::npos) << name;
        EXPECT_NE(svg.find("stroke=\"#2B2D42\""), std::string::npos) << name << " has the ink outline";
        EXPECT_NE(svg.find("</svg>"), std::string::npos) << name;
    }
}

// A name with an extension is a path below the assets folder; a bare one is images/NAME.png, else
// icons/NAME.svg.
bool SpriteFileExists(const std::string& name)
{
    if (fs::path(name).has_extension()) return fs::exists(Assets / name);
    return fs::exists(Assets / "images" / (name + ".png")) || fs::exists(Assets / "icons" / (name + ".svg"));
}

TEST(Icons, EverySpriteNameOfTheAssetsResolvesToAFile)
{
    std::set<std::pair<std::string, std::string>> sprites;
    for (const auto& entry : fs::recursive_directory_iterator(Assets))
    {
        if (entry.path().extension() != ".json") continue;
        const nlohmann::json document = nlohmann::json::parse(FileText(entry.path()), nullptr, false);
        ASSERT_FALSE(document.is_discarded()) << entry.path();
        CollectSprites(document, fs::relative(entry.path(), Assets).string(), sprites);
    }
    EXPECT_GE(sprites.size(), 10u) << "the interface names its icons";
    for (const auto& [name, where] : sprites)
        EXPECT_TRUE(SpriteFileExists(name)) << where << ": no file for " << name;
}
} // namespace
