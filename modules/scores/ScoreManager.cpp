/*
 * Owns the look-up from identifier to score and passes setup, save and reset on to the score
 * assets. Setup has to run before TryGetScoreData can find anything, because it alone fills the
 * look-up. Save and ResetAllScores work on the arrays directly and do not need it.
 */
#include "modules/scores/ScoreManager.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "modules/shared/SaveBatch.h"

#include <fmt/format.h>

namespace Loomwork::Modules::ScoreSystem
{
namespace
{
const auto registration = Engine::ComponentType<ScoreManager>("ScoreManager")
                              .Field("mainScore", &ScoreManager::mainScore)
                              .Field("scores", &ScoreManager::scores);
} // namespace

// A main score that is also listed is visited twice; on the second visit Save finds the flag
// already cleared by a successful first write.
template <class F> void ScoreManager::ForEachScore(F&& call)
{
    if (mainScore) call(*mainScore);
    for (ScoreData* score : scores)
        if (score) call(*score);
}

void ScoreManager::Setup(Core::LoomworkManager& loomworkManager)
{
    (void)loomworkManager;
    // Taken before the scores are set up, so listeners of their events can already reach this
    // manager.
    s_instance = this;
    _scoreDic.clear();
    for (std::size_t i = 0; i < scores.size(); ++i)
    {
        ScoreData* score = scores[i];
        if (!score)
        {
            Engine::Log::Warning(fmt::format("ScoreManager on '{}': scores entry {} is empty and is skipped",
                                             Owner().Name(), i));
            continue;
        }
        // The key is a copy of scoreID, so changing the identifier later does not move the entry.
        // A score with a duplicate identifier is left out of the look-up but still set up.
        _scoreDic.try_emplace(score->scoreID, score);
        score->Setup();
    }
    if (!mainScore)
    {
        Engine::Log::Warning(fmt::format("ScoreManager on '{}': no main score is set", Owner().Name()));
        return;
    }
    // Loads the main score's best before anything can save it; a second setup of a listed score
    // changes nothing.
    mainScore->Setup();
}

void ScoreManager::Save()
{
    const Shared::SaveBatch batch;
    ForEachScore([](ScoreData& score) { score.Save(false); });
}

bool ScoreManager::TryGetScoreData(std::string_view scoreID, ScoreData*& scoreData) const
{
    const auto it = _scoreDic.find(scoreID);
    scoreData = it == _scoreDic.end() ? nullptr : it->second;
    return scoreData != nullptr;
}

void ScoreManager::ResetAllScores()
{
    ForEachScore([](ScoreData& score) { score.ResetScore(); });
}
} // namespace Loomwork::Modules::ScoreSystem
