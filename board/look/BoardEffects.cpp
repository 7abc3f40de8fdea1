/*
 * Plays feedback for merges and purchases, which reach it in two ways. Merges come through a
 * static event, subscribed to only while the component is enabled; purchases are found by
 * comparing the pad's count with _purchasesSeen each frame.
 */
#include "board/look/BoardEffects.h"

#include "board/ButtonsManager.h"
#include "board/GameButton.h"
#include "board/StaticGameButton.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Kestrune::World
{
namespace
{
const auto registration = Engine::ComponentType<BoardEffects>("BoardEffects")
                              .Field("mergeFeedbacks", &BoardEffects::mergeFeedbacks)
                              .Field("purchaseFeedbacks", &BoardEffects::purchaseFeedbacks)
                              .Field("purchasePad", &BoardEffects::purchasePad);
} // namespace

void BoardEffects::OnEnable()
{
    _mergeSubscription = Kestrune::Core::ButtonsManager::OnAnyMerge.Subscribe(
        [this](Kestrune::Core::GameButton& merged) { HandleMerge(merged); });
    // Starting from the current count keeps purchases made before enabling from playing an effect.
    if (const StaticGameButton* pad = purchasePad.Get()) _purchasesSeen = pad->PurchaseCount();
}

void BoardEffects::OnDisable()
{
    // The callback captures this, so it must not outlive the component; 0 means not subscribed.
    if (_mergeSubscription) Kestrune::Core::ButtonsManager::OnAnyMerge.Unsubscribe(_mergeSubscription);
    _mergeSubscription = 0;
}

void BoardEffects::HandleMerge(Kestrune::Core::GameButton& merged)
{
    if (Engine::FeedbackPlayer* player = mergeFeedbacks.Get()) player->Play(merged.GetTransform().Position());
}

void BoardEffects::OnFrame()
{
    const StaticGameButton* pad = purchasePad.Get();
    if (!pad || pad->PurchaseCount() == _purchasesSeen) return;
    // Stored even without a player; a jump from 3 to 5 within one frame plays once.
    _purchasesSeen = pad->PurchaseCount();
    if (Engine::FeedbackPlayer* player = purchaseFeedbacks.Get())
        player->Play(pad->GetTransform().Position());
}
} // namespace Kestrune::World
