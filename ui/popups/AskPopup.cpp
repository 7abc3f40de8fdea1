/*
 * Shows one question at a time with buttons cloned from a template, and passes on the chosen
 * answer. Ask clears what the previous question left, opens the popup and ties each button to
 * Choose, which reports the answer and then closes the popup. The serial number and the answered
 * flag decide together whether a click still counts.
 */
#include "ui/popups/AskPopup.h"

#include "engine/assets/Clone.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"

#include <fmt/format.h>

namespace Loomwork::Modules::AskSystem
{
namespace
{
const auto registration = Engine::ComponentType<AskPopup>("AskPopup")
                              .Field("questionText", &AskPopup::questionText)
                              .Field("answerButtonPrefab", &AskPopup::answerButtonPrefab);
} // namespace

void AskPopup::OnCreate()
{
    // The template is hidden rather than destroyed because Ask clones it for each answer.
    if (Engine::Button* prefab = answerButtonPrefab.Get()) prefab->Owner().SetActive(false);
    _animates.Collect(Owner());
}

void AskPopup::Ask(const Question& question, AnswerHandler onAnswer)
{
    // The previous question's closing animation must not hide this one when it ends.
    _closing.Kill();
    _closing = {};
    // Each button remembers the serial it was built with. Once question 3 is asked, a click from a
    // button holding 2 fails the comparison and does nothing.
    ++_questionSerial;
    _answered = false;
    _onAnswer = std::move(onAnswer);

    Owner().SetActive(true);
    _animates.Play(true);
    for (const Engine::Ref<Engine::Button>& button : _buttons)
        if (button) Engine::Destroy(button->Owner());
    _buttons.clear();
    if (Engine::Text* label = questionText.Get()) label->text = question.Text();

    Engine::Button* prefab = answerButtonPrefab.Get();
    if (!prefab)
    {
        Engine::Log::Warning(fmt::format("AskPopup '{}': no answer button template is set", Owner().Name()));
        return;
    }
    for (const QuestionAnswer& answer : question.QuestionAnswers())
    {
        Engine::SceneObject* clone = Engine::Clone(prefab->Owner(), prefab->Owner().Parent());
        if (!clone) return;
        clone->SetActive(true);
        if (auto* image = clone->GetComponent<Engine::Image>()) image->color = answer.Color();
        auto* button = clone->GetComponent<Engine::Button>();
        // Stored even when the clone has no Button, so that entry i of Buttons() still belongs to
        // answer i.
        _buttons.emplace_back(button);
        if (auto* label = clone->GetComponentInChildren<Engine::Text>()) label->text = answer.Answer();
        if (!button) continue;
        button->OnClick.Subscribe(
            [self = Engine::Ref<AskPopup>(this), serial = _questionSerial, answer]
            {
                if (self && self->_questionSerial == serial) self->Choose(answer);
            });
    }
}

void AskPopup::Choose(const QuestionAnswer& answer)
{
    if (_answered) return;
    // Set before the callbacks run, so a click that they cause on the same question is dropped as
    // well.
    _answered = true;
    answer.Select();
    if (_onAnswer) _onAnswer(answer);
    // With no animations there is no sequence whose end could hide the popup, so it is hidden
    // here.
    if (_animates.IsEmpty())
    {
        Owner().SetActive(false);
        return;
    }
    // Scaled time: the closing animation waits while the game is paused by someone else.
    _closing = _animates.Join(false).OnComplete(
        [self = Engine::Ref<AskPopup>(this)]
        {
            if (self) self->Owner().SetActive(false);
        });
}
} // namespace Loomwork::Modules::AskSystem
