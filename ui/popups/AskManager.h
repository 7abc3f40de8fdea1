#pragma once

#include "core/ISetup.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "ui/popups/Question.h"

#include <optional>

namespace Loomwork::Modules::AskSystem
{
class AskPopup;

// The question service: asks the player a question in its popup, optionally freezing game time
// (time scale 0) until an answer is chosen, and logs question and answer in debug mode. While a
// question is open a normal request is ignored; a forced one replaces it (the replaced question's
// answer then never comes, so time it froze stays frozen until the new question is answered with
// freezeTime set).
//
// Choices: a request with no popup set is refused with a warning and changes nothing. Freezing with
// no time manager set up logs a warning and asks without freezing.
class AskManager : public Engine::Component, public Core::ISetup
{
public:
    // The popup, usually below this manager.
    Engine::Ref<AskPopup> askPopup;

    // The service set up last; null before Setup and once it is freed.
    static AskManager* Instance() { return s_instance.Get(); }
    // A question is open and not yet answered.
    bool IsAsking() const { return _isAsking; }
    // The question shown last; null before the first.
    const Question* CurrentQuestion() const { return _currentQuestion ? &*_currentQuestion : nullptr; }

    // Takes Instance and hides the popup.
    void Setup(Core::LoomworkManager& loomworkManager) override;
    // Shows `question`; see the class comment for `freezeTime` and `force`.
    void Ask(const Question& question, bool freezeTime, bool force);

private:
    static inline Engine::Ref<AskManager> s_instance;
    bool _isAsking = false;
    std::optional<Question> _currentQuestion;
};
} // namespace Loomwork::Modules::AskSystem
