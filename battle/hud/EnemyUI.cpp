/*
 * Keeps a bar in step with a health component through its events. Starting finds the health,
 * subscribes to change and death, and draws once; disabling gives both subscriptions back.
 */
#include "battle/hud/EnemyUI.h"

#include "battle/health/Health.h"
#include "battle/hud/CustomSlider.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"

namespace Kestrune::UI
{
namespace
{
const auto registration = Engine::ComponentType<EnemyUI>("EnemyUI")
                              .Field("health", &EnemyUI::health)
                              .Field("customSlider", &EnemyUI::customSlider);
} // namespace

void EnemyUI::OnStart()
{
    if (!health) health = Owner().GetComponentInParent<Kestrune::Core::Health>();
    if (!health)
    {
        Engine::Log::Warning("EnemyUI on \"" + Owner().Name() + "\" finds no Health to follow");
        return;
    }
    // The public field may be pointed at another health later; the subscription ids are valid only
    // for this one.
    _subscribed = health;
    _changedSubscription = health->OnHealthChanged.Subscribe([this](float) { Redraw(); });
    _dieSubscription = health->OnDie.Subscribe([this] { Owner().SetActive(false); });
    // The events report changes only, so the starting ratio must be drawn here.
    Redraw();
}

void EnemyUI::OnDisable()
{
    if (Kestrune::Core::Health* h = _subscribed.Get())
    {
        h->OnHealthChanged.Unsubscribe(_changedSubscription);
        h->OnDie.Unsubscribe(_dieSubscription);
    }
    _subscribed.Reset();
}

void EnemyUI::Redraw()
{
    if (customSlider && health) customSlider->SetValue(health->GetRatio());
}
} // namespace Kestrune::UI
