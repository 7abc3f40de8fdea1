/*
 * Sets up what a cannon needs around it: pools for projectiles and impact effects, buttons to
 * connect to, and the cannon itself with its connect point, muzzle and fill bar. The pools are
 * made in the constructor because MakeCannon steps a frame in which the cannon takes them. Tests
 * can then step the runtime and read the damage of what was fired through NewShots.
 */
#include "tests/battle/cannons/CannonFixture.h"

#include "battle/hud/CustomSlider.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace BattleTesting
{
using Kestrune::World::Cannon;

CannonTest::CannonTest()
{
    Make("Pools",
         [&](Engine::SceneObject& o)
         {
             pools = &o.AddComponent<Kestrune::Core::PoolManager>();
             Engine::SceneObject& shots = o.CreateChild("Projectiles");
             projectilePool = &shots.AddComponent<Engine::ObjectPool>();
             projectilePool->objectTemplate = LoadTemplate("templates/battle/effects/Projectile.json");
             projectilePool->capacity = 16;
             Engine::SceneObject& impacts = o.CreateChild("Impacts");
             impactPool = &impacts.AddComponent<Engine::ObjectPool>();
             impactPool->objectTemplate = LoadTemplate("templates/battle/effects/ImpactEffect.json");
             impactPool->capacity = 8;
             // Linked while "Pools" is still inactive, so the manager has both pools before it is
             // activated.
             pools->projectilePool = projectilePool;
             pools->projectileDieEffectPool = impactPool;
         });
}

Kestrune::Core::GameButton& CannonTest::MakeButton(int value, float x, float z, int layer)
{
    Kestrune::Core::GameButton* button = nullptr;
    Make("Button",
         [&](Engine::SceneObject& o)
         {
             o.SetLayer(layer);
             o.GetTransform().SetPosition({x, 0, z});
             auto& box = o.AddComponent<Engine::BoxCollider>();
             box.size = {0.9f, 0.5f, 0.9f};
             // Half the height of the box, so it rests on the object's origin. At 0.9 wide,
             // buttons one unit apart leave a gap of 0.1.
             box.center = {0, 0.25f, 0};
             button = &o.AddComponent<Kestrune::Core::GameButton>();
             button->buttonValue = value;
             // The mask stays on ButtonLayer whatever `layer` is, so a test can place a button on
             // a layer that the mask leaves out.
             button->buttonLayer = Engine::MaskOfLayer(ButtonLayer);
             button->boxCollider = &box;
         });
    return *button;
}

// Costs one frame of game time: the step at the end advances the whole scene, so cannons and
// projectiles made earlier move on by 1/60 s too.
Cannon& CannonTest::MakeCannon(Cannon::CannonType type, float x, int maxFill)
{
    Cannon* cannon = nullptr;
    Make("Cannon",
         [&](Engine::SceneObject& o)
         {
             o.GetTransform().SetPosition({x, 0, 0});
             cannon = &o.AddComponent<Cannon>();
             Engine::SceneObject& connect = o.CreateChild("ConnectPoint");
             // At the height of a button's box centre and turned to face -z, where the buttons go.
             // A button at z = -1 has its near face at -0.55, which is 0.25 in front of this
             // point; the muzzle sits on the opposite side, at z = 0.6.
             connect.GetTransform().SetLocalPosition({0, 0.25f, -0.3f});
             connect.GetTransform().SetLocalRotation(Engine::Quaternion::Euler(0, 180, 0));
             Engine::SceneObject& muzzle = o.CreateChild("Muzzle");
             muzzle.GetTransform().SetLocalPosition({0, 0.4f, 0.6f});
             Engine::SceneObject& body = o.CreateChild("Body");
             Engine::SceneObject& bar = o.CreateChild("FillBar");
             auto& frame = bar.AddComponent<Engine::RectTransform>();
             frame.sizeDelta = {100, 10};
             auto& frameImage = bar.AddComponent<Engine::Image>();
             Engine::SceneObject& fill = bar.CreateChild("Fill");
             // The fill starts with no width inside a frame 100 wide, so the bar begins empty.
             fill.AddComponent<Engine::RectTransform>().sizeDelta = {0, 10};
             auto& fillImage = fill.AddComponent<Engine::Image>();
             auto& slider = bar.AddComponent<Kestrune::UI::CustomSlider>();
             slider.container = &frameImage;
             slider.fillImage = &fillImage;
             cannon->connectPoint = &connect.GetTransform();
             cannon->buttonLayer = Engine::MaskOfLayer(ButtonLayer);
             cannon->spawnPoint = &muzzle.GetTransform();
             cannon->cannonBody = &body.GetTransform();
             cannon->cannonType = type;
             cannon->maxFill = maxFill;
             cannon->fillSlider = &slider;
             cannon->damagePopup = LoadTemplate("templates/battle/effects/DamagePopup.json");
         });
    Step(); // before its first frame the cannon takes the pools and shows or hides its bar
    return *cannon;
}

std::vector<Kestrune::World::Projectile*> CannonTest::LiveProjectiles()
{
    std::vector<Kestrune::World::Projectile*> all;
    runtime.Scenes().FindAll(all);
    return all;
}

std::vector<int> CannonTest::NewShots()
{
    std::vector<int> shots;
    // insert(...).second is true just the first time an address goes into _seen, so a projectile
    // still in flight is not reported again. With two live at one call and a third by the next,
    // the calls return two damages, then one.
    for (const Kestrune::World::Projectile* p : LiveProjectiles())
        if (_seen.insert(p).second) shots.push_back(p->DamageAmount());
    return shots;
}
} // namespace BattleTesting
