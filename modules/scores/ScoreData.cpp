/*
 * Counts a score and keeps the best one across games. Add, Remove and SetScore all go through
 * Change, which limits the number, announces it, compares it with the best and raises the save
 * flag; the resets bypass Change. Setup loads the best score and restarts the current one, and
 * Save writes the best score alone.
 */
#include "modules/scores/ScoreData.h"

#include "engine/assets/TypeRegistry.h"
#include "modules/shared/Saturate.h"
#include "modules/shared/SaveStoreAccess.h"

#include <cstdint>

namespace Loomwork::Modules::ScoreSystem
{
namespace
{
using Shared::ModifyOperation;

const auto registration = Engine::AssetType<ScoreData>("ScoreData")
                              .Field("scoreID", &ScoreData::scoreID)
                              .Field("scoreName", &ScoreData::scoreName)
                              .Field("scoreSprite", &ScoreData::scoreSprite)
                              .Field("startAmount", &ScoreData::startAmount)
                              .Field("allowBelow0", &ScoreData::allowBelow0);
} // namespace

std::string ScoreData::StoreKey() const
{
    return Shared::SaveStoreAccess::Key(BestScoreKey, scoreID);
}

void ScoreData::SetCurrentScore(int value)
{
    // Returning early on an equal value keeps OnScoreChanged silent; OnScoreModified still fires,
    // because Change and ResetScore invoke it themselves.
    if (value == _currentScore) return;
    _currentScore = value;
    OnScoreChanged.Invoke(value);
}

void ScoreData::SetBestScore(int value)
{
    if (value == _bestScore) return;
    _bestScore = value;
    OnBestScoreChanged.Invoke(value);
}

void ScoreData::RecordBest()
{
    // Equalling the best is no new best: with a best of 10, reaching 12 sets the flag, and a
    // following Add(0) clears it again.
    _hasBestScore = _currentScore > _bestScore;
    if (_hasBestScore) SetBestScore(_currentScore);
}

// modifiedAmount is reported as asked, not as applied: Remove(5) at a score of 3, with allowBelow0
// off, gives -2, is raised to 0 and still reports 5.
void ScoreData::Change(int newScore, int modifiedAmount, ModifyOperation operation)
{
    if (!allowBelow0 && newScore < 0) newScore = 0;
    SetCurrentScore(newScore);
    OnScoreModified.Invoke({_currentScore, _bestScore, modifiedAmount, operation});
    RecordBest();
    _hasChanged = true;
}

void ScoreData::Setup()
{
    int stored = startAmount;
    Engine::SaveStore* store = nullptr;
    if (Shared::SaveStoreAccess::TryGetSaveStore("Score " + scoreID, store))
        stored = store->Load(StoreKey(), startAmount);
    SetBestScore(stored);
    SetCurrentScore(startAmount);
    _hasChanged = false;
}

void ScoreData::Save(bool force)
{
    if (!force && !_hasChanged) return;
    Engine::SaveStore* store = nullptr;
    if (!Shared::SaveStoreAccess::TryGetSaveStore("Score " + scoreID, store)) return;
    store->Save(StoreKey(), _bestScore);
    _hasChanged = false;
}

void ScoreData::Add(int amount)
{
    // Widened before the addition, since int overflow is undefined: 2147483647 plus 1 becomes
    // 2147483648 and is brought back to 2147483647.
    Change(Shared::SaturateToInt(static_cast<std::int64_t>(_currentScore) + amount), amount,
           ModifyOperation::Add);
}

void ScoreData::Remove(int amount)
{
    Change(Shared::SaturateToInt(static_cast<std::int64_t>(_currentScore) - amount), amount,
           ModifyOperation::Remove);
}

void ScoreData::SetScore(int newScore)
{
    Change(newScore, 0, ModifyOperation::Reset);
}

void ScoreData::ResetScore()
{
    // Set directly, so a negative startAmount is kept even when allowBelow0 is off, and the best
    // score is not compared.
    SetCurrentScore(startAmount);
    OnScoreModified.Invoke({_currentScore, _bestScore, 0, ModifyOperation::Reset});
    _hasChanged = true;
}

void ScoreData::ResetBestScore()
{
    _hasBestScore = false;
    SetBestScore(startAmount);
    _hasChanged = true;
}

void ScoreData::ResetCompletely()
{
    // The best score goes first so that the OnScoreModified event from ResetScore already carries
    // the reset best.
    ResetBestScore();
    ResetScore();
}
} // namespace Loomwork::Modules::ScoreSystem
