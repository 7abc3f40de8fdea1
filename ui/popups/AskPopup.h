#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenSequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/popups/PopupAnimations.h"
#include "ui/popups/Question.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Loomwork::Modules::AskSystem
{
// The popup that shows a question: its text and one button per answer, cloned from a template under
// the template's own parent (the row's layout arranges them). Opening plays Animate() of every
// IAnimate on the popup and its active descendants (gathered on creation); a click runs the answer's
// callback, then the asker's handler, then the closing animations, joined in one sequence on scaled
// time, after which the popup hides. The buttons stay until the next question replaces them.
//
// Choices: a question asked while the previous closing animation runs cancels that animation's end,
// so the new question is not hidden by it. Only the first click of a question counts: clicks on
// its buttons during the closing animation are ignored.
class AskPopup : public Engine::Component
{
public:
    using AnswerHandler = std::function<void(const QuestionAnswer&)>;

    // Shows Question::Text.
    Engine::Ref<Engine::Text> questionText;
    // The answer button template, a child of the popup's button row; hidden on creation.
    Engine::Ref<Engine::Button> answerButtonPrefab;

    // Shows `question`; `onAnswer` (may be empty) is called with the chosen answer.
    void Ask(const Question& question, AnswerHandler onAnswer);
    // The buttons of the current question, in answer order.
    const std::vector<Engine::Ref<Engine::Button>>& Buttons() const { return _buttons; }

protected:
    void OnCreate() override;

private:
    void Choose(const QuestionAnswer& answer);

    std::vector<Engine::Ref<Engine::Button>> _buttons;
    UI::PopupAnimations _animates;
    AnswerHandler _onAnswer;
    Engine::TweenSequence _closing;
    // Tells the buttons of the current question from those of earlier ones.
    std::uint64_t _questionSerial = 0;
    bool _answered = false;
};
} // namespace Loomwork::Modules::AskSystem
