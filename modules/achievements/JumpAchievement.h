#pragma once

#include "modules/achievements/Achievement.h"

#include <string_view>

namespace Loomwork::Modules::AchievementSystem
{
// Reached after `jumpCount` jumps. The jumps so far are kept under "JumpCount", one key shared by
// every jump achievement: with several, the one saved last decides what is stored. An achievement
// reached in an earlier run does not load the count (it stays 0 in memory).
class JumpAchievement : public Achievement
{
public:
    // Store key of the jump count, the constant itself with nothing appended.
    static constexpr std::string_view JumpCount = "JumpCount";

    // Jumps needed.
    int jumpCount = 20;

    // Jumps counted so far.
    int JumpedCount() const { return _jumpedCount; }

    void Setup(AchievementManager& achievementManager) override;
    void Save() override;
    // Counts one jump and completes the achievement when the count is reached; nothing once reached.
    void AddJump();

private:
    int _jumpedCount = 0;
};
} // namespace Loomwork::Modules::AchievementSystem
