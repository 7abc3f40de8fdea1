/*
 * Gathers the enemies below a wave, raises it into place and reports when the last of them has
 * died. OnCreate fills two lists from one search: enemiesInWave stays whole, while
 * _allAliveEnemies shrinks as the class-wide death event arrives.
 */
#include "battle/waves/Wave.h"

#include "battle/enemies/Enemy.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"

#include <algorithm>

namespace Kestrune::World
{
namespace
{
const auto registration = Engine::ComponentType<Wave>("Wave").Field("enemiesInWave", &Wave::enemiesInWave);
} // namespace

void Wave::OnCreate()
{
    _allAliveEnemies.clear();
    std::vector<Enemy*> found;
    Owner().GetComponentsInChildren(found, false);
    enemiesInWave.assign(found.begin(), found.end());
    for (Enemy* enemy : found)
    {
        _allAliveEnemies.emplace_back(enemy);
        enemy->SetCollider(false);
    }
    Engine::Tweens::MoveY(GetTransform(), 0.0f, RiseDuration)
        .SetFrom(RiseFrom)
        .OnComplete(
            [self = Engine::Ref<Wave>(this)]
            {
                // The wave may be freed before the tween completes, so the callback holds a Ref
                // instead of a bare pointer; enemies freed during the rise are skipped in the same
                // way.
                if (!self) return;
                for (const Engine::Ref<Enemy>& e : self->enemiesInWave)
                    if (Enemy* enemy = e.Get()) enemy->SetCollider(true);
            });
}

void Wave::OnEnable()
{
    _dieSubscription = Enemy::OnAnyEnemyDie.Subscribe([this](Enemy& enemy) { OnEnemyDie(enemy); });
}

void Wave::OnDisable()
{
    Enemy::OnAnyEnemyDie.Unsubscribe(_dieSubscription);
    _dieSubscription = 0;
}

void Wave::OnEnemyDie(Enemy& enemy)
{
    // The event carries enemies of every wave. One not found belongs elsewhere or was already
    // removed, and returning then keeps the done events from being raised again.
    const auto it = std::find_if(_allAliveEnemies.begin(), _allAliveEnemies.end(),
                                 [&](const Engine::Ref<Enemy>& e) { return e.Get() == &enemy; });
    if (it == _allAliveEnemies.end()) return;
    _allAliveEnemies.erase(it);
    if (!_allAliveEnemies.empty()) return;
    // Set before the events, so their listeners already see IsDone as true.
    _isDone = true;
    Engine::Log::Info(WaveDoneLine);
    OnAnyWaveDone.Invoke(*this);
    OnWaveDone.Invoke();
}
} // namespace Kestrune::World
