/*
 * Keeps a label in step with a score asset. OnEnable subscribes to the event that fits scoreType
 * and writes the present value; later changes arrive through the callback, and OnDisable ends the
 * subscription. _followed and the two ids record what was subscribed to, so the release does not
 * depend on the public fields still being the same.
 */
#include "ui/displays/ScoreDisplay.h"

#include "engine/assets/EnumNames.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"

namespace Loomwork::Modules::ScoreSystem
{
namespace
{
const auto registration = Engine::ComponentType<ScoreDisplay>("ScoreDisplay")
                              .Field("prefix", &ScoreDisplay::prefix)
                              .Field("suffix", &ScoreDisplay::suffix)
                              .Field("text", &ScoreDisplay::text)
                              .Field("scoreData", &ScoreDisplay::scoreData)
                              .Field("scoreImage", &ScoreDisplay::scoreImage)
                              .Field("scoreType", &ScoreDisplay::scoreType);
} // namespace

std::string ScoreDisplay::GetDisplayName() const
{
    std::string_view typeName;
    if (!Engine::EnumNames<ScoreType>::TryGetName(scoreType, typeName)) typeName = "CurrentScore";
    return "ScoreDisplay => " + (scoreData ? scoreData->ScoreName() : std::string()) + " - " +
           std::string(typeName);
}

void ScoreDisplay::OnStart()
{
    // The sprite is copied once at start; a different scoreData set later does not change the
    // image.
    if (Engine::Image* image = scoreImage.Get(); image && scoreData)
        image->spriteName = scoreData->ScoreSprite();
}

void ScoreDisplay::OnEnable()
{
    if (!scoreData)
    {
        Engine::Log::Warning("ScoreDisplay on '" + Owner().Name() + "' has no score; it shows nothing");
        return;
    }
    if (scoreType == ScoreType::CurrentScore)
    {
        _followed = scoreData;
        // The callback captures this, so the subscription must not outlive the component;
        // OnDisable drops it through Unfollow.
        _modifiedId = scoreData->OnScoreModified.Subscribe([this](ScoreData::ScoreModifyData data)
                                                           { UpdateNumber(data.CurrentScore); });
        // The event only tells of later changes, so the present value is written here; without it
        // the label would keep its old text until the next change.
        UpdateNumber(scoreData->CurrentScore());
    }
    else if (scoreType == ScoreType::BestScore)
    {
        _followed = scoreData;
        _bestId = scoreData->OnBestScoreChanged.Subscribe([this](int best) { UpdateNumber(best); });
        UpdateNumber(scoreData->BestScore());
    }
}

void ScoreDisplay::OnDisable()
{
    Unfollow();
}

void ScoreDisplay::Unfollow()
{
    // Works on _followed, not scoreData, so the ids go back to the score that issued them even if
    // scoreData was changed meanwhile.
    if (ScoreData* score = _followed.Get())
    {
        // An id of 0 means that event was not subscribed to. An enable sets at most one of the
        // two.
        if (_modifiedId) score->OnScoreModified.Unsubscribe(_modifiedId);
        if (_bestId) score->OnBestScoreChanged.Unsubscribe(_bestId);
    }
    _followed.Reset();
    // Clearing both ids makes a second call harmless and keeps a stale id from being used after
    // the next enable.
    _modifiedId = 0;
    _bestId = 0;
}
} // namespace Loomwork::Modules::ScoreSystem
