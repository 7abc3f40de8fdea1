#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "modules/scores/ScoreData.h"
#include "modules/scores/ScoreType.h"
#include "ui/displays/BaseDisplay.h"

namespace Loomwork::Modules::ScoreSystem
{
// Shows a score's current value (following OnScoreModified) or its best (following
// OnBestScoreChanged) while enabled; before its first frame it puts the score's sprite on scoreImage.
// No animation. Without a score the display warns when enabled and shows nothing.
class ScoreDisplay : public Shared::BaseDisplay
{
public:
    // The score shown; required. Assets live for the whole run.
    ScoreData* scoreData = nullptr;
    // Optional; receives the score's sprite.
    Engine::Ref<Engine::Image> scoreImage;
    ScoreType scoreType = ScoreType::CurrentScore;

    // "ScoreDisplay => <score name> - <scoreType name>".
    std::string GetDisplayName() const override;

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Unfollow();

    Engine::Ref<ScoreData> _followed;
    Engine::Event<ScoreData::ScoreModifyData>::Id _modifiedId = 0;
    Engine::Event<int>::Id _bestId = 0;
};
} // namespace Loomwork::Modules::ScoreSystem
