/*
 * Checks that a renderer keeps its lasting shared material apart from a temporary override that
 * hides it. Setting an override hands back a token, and the override ends when the token of the
 * newest one is given back. The fixture starts each of its tests with Body as the shared material.
 * The final test takes another path: it loads a template from JSON text held in memory, clones it
 * into a scene and reads the material off the copy.
 */
#include "engine/animation/Renderer.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{
const Material Body{"EnemyBody", {0.2f, 0.6f, 0.2f, 1.0f}};
const Material Dead{"EnemyDead", {0.3f, 0.3f, 0.3f, 1.0f}};
const Material Hit{"Hit", Color::White()};

class RendererTest : public testing::Test
{
protected:
    // Members are initialised in the order they are declared, and the two references below are
    // made from this runtime, so it has to stay first.
    Runtime runtime;
    Scene& scene = runtime.Scenes().CreateScene("Render");
    Renderer& renderer = scene.CreateObject("Body").AddComponent<Renderer>();

    void SetUp() override { renderer.material = Body; }
};
} // namespace

TEST_F(RendererTest, DrawsItsSharedMaterialUntilAnOverrideAndAgainAfterIt)
{
    EXPECT_EQ(renderer.DrawnMaterial(), Body);
    const std::uint32_t token = renderer.SetMaterialOverride(Hit);
    // A real token is not 0, so 0 can be passed to ClearMaterialOverride without ending anything,
    // as a later test does.
    EXPECT_NE(token, 0u);
    EXPECT_TRUE(renderer.HasMaterialOverride());
    EXPECT_EQ(renderer.DrawnMaterial(), Hit);
    EXPECT_EQ(renderer.SharedMaterial(), Body);
    renderer.ClearMaterialOverride(token);
    EXPECT_FALSE(renderer.HasMaterialOverride());
    EXPECT_EQ(renderer.DrawnMaterial(), Body);
}

TEST_F(RendererTest, ASharedMaterialSetDuringAnOverrideIsWhatShowsWhenItEnds)
{
    // A killing hit: the flash of the hit is on while the death look replaces the body's material.
    const std::uint32_t flash = renderer.SetMaterialOverride(Hit);
    renderer.SetSharedMaterial(Dead);
    EXPECT_EQ(renderer.DrawnMaterial(), Hit);
    renderer.ClearMaterialOverride(flash);
    EXPECT_EQ(renderer.DrawnMaterial(), Dead);
}

TEST_F(RendererTest, OnlyTheNewestOverrideEndsItAndStaleTokensAreIgnored)
{
    const std::uint32_t first = renderer.SetMaterialOverride(Hit);
    // Replaces the running Hit override. The drawn name below is EnemyBody, not Hit: a colour
    // override takes the rest from the shared material, not from the override before it.
    const std::uint32_t second = renderer.SetColorOverride({1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_NE(first, second);
    renderer.ClearMaterialOverride(first);
    ASSERT_TRUE(renderer.HasMaterialOverride()) << "the older flash ending must not cut the newer one short";
    EXPECT_EQ(renderer.DrawnMaterial().name, "EnemyBody") << "a colour override keeps the material's name";
    EXPECT_EQ(renderer.DrawnMaterial().color, (Color{1.0f, 0.0f, 0.0f, 1.0f}));
    renderer.ClearMaterialOverride(0);
    renderer.ClearMaterialOverride(second + 100);
    EXPECT_TRUE(renderer.HasMaterialOverride());
    renderer.ClearMaterialOverride(second);
    EXPECT_EQ(renderer.DrawnMaterial(), Body);
}

TEST(RendererFile, ReadsAndClonesItsMaterial)
{
    Runtime runtime;
    LogCapture log;
    AssetDatabase& assets = runtime.Service<AssetDatabase>();
    assets.SetFileText("templates/Body.json", R"({"root": {"name": "Body", "components": [
        {"type": "Renderer", "fields": {"material": {"name": "EnemyBody", "color": "#336633"}}}]}})");
    Template body;
    ASSERT_TRUE(assets.LoadTemplate("templates/Body.json", body));
    Scene& scene = runtime.Scenes().CreateScene("Render");
    SceneObject* copy = body.Clone(&scene.CreateObject("Holder"));
    ASSERT_TRUE(copy);
    Renderer* r = copy->GetComponent<Renderer>();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->SharedMaterial().name, "EnemyBody");
    // In "#336633" the green byte is 0x66 = 102, and 102 / 255 = 0.4. The text gives no alpha,
    // which reads as fully opaque.
    EXPECT_NEAR(r->SharedMaterial().color.g, 0.4f, 1e-3f);
    EXPECT_NEAR(r->SharedMaterial().color.a, 1.0f, 1e-6f);

    assets.SetFileText("templates/Bad.json", R"({"root": {"name": "Bad", "components": [
        {"type": "Renderer", "fields": {"material": {"name": "X", "colour": [1, 1, 1]}}}]}})");
    Template bad;
    // One unknown key inside the material refuses the whole template, and the error lists the keys
    // that are accepted.
    EXPECT_FALSE(assets.LoadTemplate("templates/Bad.json", bad));
    EXPECT_TRUE(log.Contains("unknown key 'colour'; expected one of: name, color", LogLevel::Error));
}
