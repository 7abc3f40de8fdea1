#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Event.h"
#include "modules/shared/ModifyOperation.h"

#include <string>
#include <string_view>

namespace Loomwork::Modules::ScoreSystem
{
// A per-game whole-number counter with a persistent best score, kept in the save store under
// "BestScoreKey" + scoreID. The current score starts from startAmount in every game and is never
// stored. Within one operation the events fire in the order OnScoreChanged, OnScoreModified,
// OnBestScoreChanged, so a listener of OnScoreModified still sees the best from before the change.
// Any add, remove, set or reset flags the score for the next save, even when the best did not move.
// Sums saturate at the 32-bit limits instead of overflowing.
class ScoreData : public Engine::Asset
{
public:
    // Payload of OnScoreModified.
    struct ScoreModifyData
    {
        // The current score after the change.
        int CurrentScore = 0;
        // The best score as it stood when the event fired (before a new best from this change).
        int BestScore = 0;
        // The amount asked to be added or removed; 0 for resets and SetScore.
        int ModifiedAmount = 0;
        // Add, Remove, or Reset (resets and SetScore).
        Shared::ModifyOperation Operation = Shared::ModifyOperation::Add;
    };

    // Store key prefix; the key is this followed directly by scoreID.
    static constexpr std::string_view BestScoreKey = "BestScoreKey";

    // Identifier: the manager's look-up key and the suffix of the store key.
    std::string scoreID = "ScoreID";
    std::string scoreName = "Score Name";
    // Icon shown by score displays: an image path below assets/, empty for none.
    std::string scoreSprite;
    // Current score at the start of every game and after ResetScore; best score when nothing is
    // stored and after ResetBestScore.
    int startAmount = 0;
    // When false, Add, Remove and SetScore never take the current score below 0.
    bool allowBelow0 = false;

    // The new current score, whenever it takes a different value.
    Engine::Event<int> OnScoreChanged;
    // After every add, remove, set or reset of the current score.
    Engine::Event<ScoreModifyData> OnScoreModified;
    // The new best score, whenever it takes a different value.
    Engine::Event<int> OnBestScoreChanged;

    const std::string& ScoreID() const { return scoreID; }
    const std::string& ScoreName() const { return scoreName; }
    const std::string& ScoreSprite() const { return scoreSprite; }
    int CurrentScore() const { return _currentScore; }
    int BestScore() const { return _bestScore; }
    // The last add, remove or set of the current score raised the best score.
    bool HasBestScore() const { return _hasBestScore; }
    // The store key: "BestScoreKey" + scoreID.
    std::string StoreKey() const;

    // Loads the best score (startAmount when nothing is stored) and starts the current score at
    // startAmount; loading never causes a write and leaves HasBestScore as it was.
    void Setup();
    // Writes the best score when flagged since the last load or save, or when `force` is set.
    void Save(bool force = false);
    void Add(int amount = 1);
    void Remove(int amount = 1);
    // Sets the current score outright (reported as Reset with ModifiedAmount 0).
    void SetScore(int newScore);
    // Current score back to startAmount; the best score and HasBestScore are kept.
    void ResetScore();
    // Best score back to startAmount (not to 0); HasBestScore becomes false.
    void ResetBestScore();
    // ResetBestScore, then ResetScore.
    void ResetCompletely();

private:
    void Change(int newScore, int modifiedAmount, Shared::ModifyOperation operation);
    void SetCurrentScore(int value);
    void SetBestScore(int value);
    void RecordBest();

    bool _hasChanged = false;
    int _currentScore = 0;
    int _bestScore = 0;
    bool _hasBestScore = false;
};
} // namespace Loomwork::Modules::ScoreSystem
