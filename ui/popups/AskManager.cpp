/*
 * Puts questions to the player through one AskPopup and remembers whether one is open. Ask marks
 * the question as open, freezes time if wanted, and gives the popup a callback that undoes both
 * once an answer is chosen. Setup has to run before Instance returns this object.
 */
#include "ui/popups/AskManager.h"

#include "core/LoomworkManager.h"
#include "core/LoomworkTimeManager.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "ui/popups/AskPopup.h"

#include <fmt/format.h>
#include <string>

namespace Loomwork::Modules::AskSystem
{
namespace
{
const auto registration =
    Engine::ComponentType<AskManager>("AskManager").Field("askPopup", &AskManager::askPopup);

void SetTimeScale(float scale)
{
    if (Core::LoomworkTimeManager* time = Core::LoomworkTimeManager::Instance())
        time->SetTimeScale(scale);
    else
        Engine::Log::Warning(
            fmt::format("AskManager: no time manager is set up to set the time scale to {}", scale));
}
} // namespace

void AskManager::Setup(Core::LoomworkManager& loomworkManager)
{
    (void)loomworkManager;
    s_instance = this;
    if (AskPopup* popup = askPopup.Get())
        popup->Owner().SetActive(false);
    else
        Engine::Log::Warning(fmt::format("AskManager on '{}': no ask popup is set", Owner().Name()));
}

void AskManager::Ask(const Question& question, bool freezeTime, bool force)
{
    if (!force && _isAsking) return;
    AskPopup* popup = askPopup.Get();
    // This check comes before any state changes: without a popup no answer could ever clear
    // _isAsking, and later normal requests would be ignored.
    if (!popup)
    {
        Engine::Log::Warning(
            fmt::format("AskManager on '{}': no ask popup to show \"{}\"", Owner().Name(), question.Text()));
        return;
    }
    _isAsking = true;
    if (freezeTime) SetTimeScale(0.0f);
    _currentQuestion = question;
    // The callback runs long after this call returns, so it keeps its own copy of the text and a
    // Ref that shows whether the manager still exists.
    popup->Ask(question,
               [self = Engine::Ref<AskManager>(this), text = question.Text(),
                freezeTime](const QuestionAnswer& answer)
               {
                   if (!self) return;
                   // AskPopup calls this after the answer's own callback, so a normal Ask made
                   // inside that callback still finds _isAsking set and is ignored.
                   self->_isAsking = false;
                   if (freezeTime) SetTimeScale(1.0f);
                   if (Core::LoomworkManager::DebugMode())
                       Engine::Log::Info(fmt::format(
                           "Question => <color=White>{}</color> Answer => <color=White>{}</color>", text,
                           answer.Answer()));
               });
    if (Core::LoomworkManager::DebugMode())
        Engine::Log::Info(fmt::format("Question => <color=White>{}</color>", question.Text()));
}
} // namespace Loomwork::Modules::AskSystem
