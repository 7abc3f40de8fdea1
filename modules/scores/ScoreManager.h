#pragma once

#include "core/ISetup.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "modules/scores/ScoreData.h"
#include "modules/shared/StringKeyHash.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Loomwork::Modules::ScoreSystem
{
// The score service: sets up the scores (loading their best scores) when the framework starts its
// services, finds them by identifier, resets the current scores when a game scene starts, and writes
// the flagged best scores at the framework's save. Only the `scores` array is in the look-up; the
// main score is found by identifier only when it is listed there too. The first score with an
// identifier keeps its slot.
//
// Empty entries (a null `mainScore` or a null in `scores`) are a scene set-up fault: Setup warns once
// per entry and every operation skips them.
class ScoreManager : public Engine::Component, public Core::ISetup, public Core::ISave
{
public:
    // The game's main score; required.
    ScoreData* mainScore = nullptr;
    // The scores found by identifier. Assets live for the whole run.
    std::vector<ScoreData*> scores;

    // The manager set up last; null before any Setup and once that manager is freed.
    static ScoreManager* Instance() { return s_instance.Get(); }

    ScoreData* MainScore() const { return mainScore; }

    // Takes Instance, builds the look-up from `scores` and sets each up, then sets up mainScore.
    void Setup(Core::LoomworkManager& loomworkManager) override;
    // Save(false) on mainScore, then on each entry of `scores`, as one store batch.
    void Save() override;
    // False, with `scoreData` null, when no score of `scores` has that identifier.
    bool TryGetScoreData(std::string_view scoreID, ScoreData*& scoreData) const;
    // The `scores` array itself.
    const std::vector<ScoreData*>& GetAllScores() const { return scores; }
    // ResetScore() on mainScore, then on each entry of `scores`.
    void ResetAllScores();

private:
    template <class F> void ForEachScore(F&& call);

    static inline Engine::Ref<ScoreManager> s_instance;
    std::unordered_map<std::string, ScoreData*, Shared::StringKeyHash, std::equal_to<>> _scoreDic;
};
} // namespace Loomwork::Modules::ScoreSystem
