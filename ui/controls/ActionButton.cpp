/*
 * Turns a click into the action picked by the button's type. Click runs the base click, then a
 * switch; game operations go through Game, which finds the game manager or warns, while the wallet
 * and question actions have helpers of their own. Services are looked up through their Instance at
 * the moment of use, and no pointer to them is kept between clicks. NameOf gives the type's name
 * for the button's own name and for the warnings of the shared helpers.
 */
#include "ui/controls/ActionButton.h"

#include "core/GameManager.h"
#include "core/LoomworkManager.h"
#include "engine/assets/EnumNames.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "modules/scores/ScoreManager.h"
#include "modules/wallets/WalletsManager.h"
#include "ui/popups/AskManager.h"
#include "ui/popups/NotificationManager.h"
#include "ui/popups/Question.h"
#include "ui/popups/QuestionAnswer.h"

namespace Loomwork::UI
{
namespace
{
using Type = ActionButton::ActionButtonType;

// Needs an entry for each enumerator: NameOf reads this table, and a type left out would be
// reported as "None".
const Engine::EnumNames<Type> typeNames({{Type::None, "None"},
                                         {Type::StartGame, "StartGame"},
                                         {Type::Pause, "Pause"},
                                         {Type::UnPause, "UnPause"},
                                         {Type::RestartGame, "RestartGame"},
                                         {Type::OpenPrivacyPolicy, "OpenPrivacyPolicy"},
                                         {Type::RestoreIAP, "RestoreIAP"},
                                         {Type::WinGame, "WinGame"},
                                         {Type::LoseGame, "LoseGame"},
                                         {Type::AddMoney, "AddMoney"},
                                         {Type::AddDiamond, "AddDiamond"},
                                         {Type::AddScore, "AddScore"},
                                         {Type::TestAsk, "TestAsk"},
                                         {Type::TestNotification, "TestNotification"}});

const auto registration = Engine::ComponentType<ActionButton>("ActionButton")
                              .Field("button", &ActionButton::button)
                              .Field("text", &ActionButton::text)
                              .Field("clickSound", &ActionButton::clickSound)
                              .Field("debugMode", &ActionButton::debugMode)
                              .Field("type", &ActionButton::type);

// The scene's game manager, or null with a warning naming the action that is skipped.
Core::GameManager* Game(Type type)
{
    // Looked up on each call, so the button holds no pointer that could go stale when the manager
    // changes.
    Core::GameManager* game = Core::GameManager::Instance();
    if (!game)
        Engine::Log::Warning("ActionButton " + std::string(ActionButton::NameOf(type)) +
                             ": no GameManager in the scene; nothing happens");
    return game;
}
} // namespace

std::string_view ActionButton::NameOf(ActionButtonType value)
{
    // Preset for a failed lookup, whose result is ignored: a value such as 50, which no enumerator
    // has, gives "None".
    std::string_view name = "None";
    Engine::EnumNames<Type>::TryGetName(value, name);
    return name;
}

std::string ActionButton::GetButtonName() const
{
    return "Action Button -> " + std::string(NameOf(type));
}

void ActionButton::AddToWallet(std::string_view walletID)
{
    auto* wallets = Modules::WalletSystem::WalletsManager::Instance();
    if (!wallets)
    {
        Engine::Log::Warning("ActionButton " + std::string(NameOf(type)) + ": no WalletsManager was set up");
        return;
    }
    Modules::WalletSystem::Wallet* wallet = nullptr;
    // The pointer is used only once the lookup has succeeded, so an unknown identifier ends here
    // without a warning, unlike the absent manager above.
    if (wallets->TryGetWallet(walletID, wallet)) wallet->Add(10);
}

void ActionButton::AskTestQuestion()
{
    using namespace Modules::AskSystem;
    AskManager* ask = AskManager::Instance();
    if (!ask)
    {
        Engine::Log::Warning("ActionButton TestAsk: no AskManager was set up");
        return;
    }
    std::vector<QuestionAnswer> answers;
    answers.emplace_back("YES!", Engine::Color{0.0f, 0.0f, 1.0f, 1.0f},
                         []
                         {
                             Engine::Log::Info("Answer is Yes");
                             // Looked up when the answer is given, not when the question is built.
                             // The lambda captures nothing, so it does not depend on this button
                             // still existing by then.
                             auto* wallets = Modules::WalletSystem::WalletsManager::Instance();
                             Modules::WalletSystem::Wallet* diamond = nullptr;
                             // Without the manager or the wallet, the answer is logged and nothing
                             // is added.
                             if (wallets && wallets->TryGetWallet("Diamond", diamond)) diamond->Add(250);
                         });
    answers.emplace_back("NO!", Engine::Color{1.0f, 0.0f, 0.0f, 1.0f},
                         [] { Engine::Log::Info("Answer is No"); });
    // The answers are moved into the question, so the vector must not be read after this.
    ask->Ask(Question("Would you like to watch an Ad for 250 Diamonds?", std::move(answers)), true, false);
}

void ActionButton::Click()
{
    // Runs before the switch and for each type, so a button of type None still does the base
    // click.
    SimpleButton::Click();
    // There is no default case: a value outside the enumeration matches nothing, and such a button
    // does the base click alone.
    switch (type)
    {
    case Type::None:
        break;
    case Type::StartGame:
        // Game has already warned when it returns null, so the game cases need no else branch.
        if (auto* game = Game(type)) game->StartGame();
        break;
    case Type::Pause:
        if (auto* game = Game(type)) game->Pause();
        break;
    case Type::UnPause:
        if (auto* game = Game(type)) game->UnPause();
        break;
    case Type::RestartGame:
        if (auto* game = Game(type)) game->RestartGame();
        break;
    case Type::OpenPrivacyPolicy:
        if (auto* loomwork = Core::LoomworkManager::Instance())
            loomwork->OpenPrivacyPolicy();
        else
            Engine::Log::Warning("ActionButton OpenPrivacyPolicy: no LoomworkManager; nothing opens");
        break;
    case Type::RestoreIAP:
        Engine::Log::Info("Restore IAP!");
        break;
    case Type::WinGame:
        if (auto* game = Game(type)) game->WinGame();
        break;
    case Type::LoseGame:
        if (auto* game = Game(type)) game->Lose();
        break;
    case Type::AddMoney:
        AddToWallet("Money");
        break;
    case Type::AddDiamond:
        AddToWallet("Diamond");
        break;
    case Type::AddScore:
    {
        auto* scores = Modules::ScoreSystem::ScoreManager::Instance();
        // Tested left to right, so the main score is asked for only when the manager exists; one
        // warning covers both gaps.
        if (scores && scores->MainScore())
            scores->MainScore()->Add(10);
        else
            Engine::Log::Warning("ActionButton AddScore: no ScoreManager with a main score was set up");
        break;
    }
    case Type::TestAsk:
        AskTestQuestion();
        break;
    case Type::TestNotification:
        if (auto* notifications = Modules::NotificationSystem::NotificationManager::Instance())
            notifications->Notify("This is a new Notification from Test Button", 2.0f,
                                  Modules::NotificationSystem::NotificationIconType::Idle, true);
        else
            Engine::Log::Warning("ActionButton TestNotification: no NotificationManager was set up");
        break;
    }
}
} // namespace Loomwork::UI
