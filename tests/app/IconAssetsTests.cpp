// The interface's icons: one SVG file per name on the 64 x 64 grid, and every sprite name the scenes,
// templates and data assets give resolves to one of them.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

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

TEST(Icons, EachIconIsAnSvgOnTheSixtyFourGrid)
{
    for (const char* name : {"coin", "diamond", "star", "lock", "gear", "pause", "play", "music", "sound",
                             "vibration", "back", "shop", "levels", "hand", "ring"})
    {
        const fs::path file = Assets / "icons" / (std::string(name) + ".svg");
        ASSERT_TRUE(fs::exists(file)) << file;
        const std::string svg = FileText(file);
        EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u) << name;
        EXPECT_NE(svg.find("viewBox=\"0 0 64 64\""), std::string::npos) << name;
        EXPECT_NE(svg.find("stroke=\"#2B2D42\""), std::string::npos) << name << " has the ink outline";
        EXPECT_NE(svg.find("</svg>"), std::string::npos) << name;
    }
}

TEST(Icons, EverySpriteNameOfTheAssetsIsAnIcon)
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
        EXPECT_TRUE(fs::exists(Assets / "icons" / (name + ".svg"))) << where << ": no icon " << name;
}
} // namespace
