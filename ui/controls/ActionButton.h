#pragma once

#include "ui/controls/SimpleButton.h"

#include <cstdint>
#include <string_view>

namespace Loomwork::UI
{
// A button that performs one fixed system action on click, after the base click (debug line, click
// sound): start, pause, resume or restart the game, open the privacy page, and test actions (win,
// lose, add 10 to the "Money" or "Diamond" wallet or to the main score, ask a test question, show a
// test notification). The game operations go through the game manager's virtual calls, so their
// state guards apply.
//
// Choices: an action whose service is missing (no game manager in the scene, no framework manager,
// no wallet or score service, no main score) warns and does nothing more; a missing wallet of the
// two test identifiers does nothing, silently. The test question ("Would you like to watch an Ad for
// 250 Diamonds?", "YES!" adding 250 to "Diamond", "NO!") freezes time and is dropped while another
// question shows; the test notification (two seconds, Idle icon) replaces one on screen.
class ActionButton : public SimpleButton
{
public:
    enum class ActionButtonType : std::int32_t
    {
        None = 0,
        StartGame = 1,
        Pause = 2,
        UnPause = 3,
        RestartGame = 4,
        OpenPrivacyPolicy = 5,
        RestoreIAP = 6,
        WinGame = 100,
        LoseGame = 101,
        AddMoney = 102,
        AddDiamond = 103,
        AddScore = 104,
        TestAsk = 105,
        TestNotification = 106
    };

    // The action performed on click.
    ActionButtonType type = ActionButtonType::None;

    // "Action Button -> <type name>".
    std::string GetButtonName() const override;
    // The registered name of `type` ("StartGame"...); "None" for a value outside the enumeration.
    static std::string_view NameOf(ActionButtonType type);

protected:
    void Click() override;

private:
    void AddToWallet(std::string_view walletID);
    void AskTestQuestion();
};
} // namespace Loomwork::UI
