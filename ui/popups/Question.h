#pragma once

#include "ui/popups/QuestionAnswer.h"

#include <memory>
#include <string>
#include <vector>

namespace Loomwork::Modules::AskSystem
{
// A question for the ask popup: a text and its answers, in button order. A question made from a
// shared list holds that list itself, so later changes by its owner are seen when it is asked.
class Question
{
public:
    Question(std::string text, std::vector<QuestionAnswer> answers)
        : Question(std::move(text), std::make_shared<std::vector<QuestionAnswer>>(std::move(answers)))
    {
    }
    // A null list counts as no answers.
    Question(std::string text, std::shared_ptr<std::vector<QuestionAnswer>> answers)
        : _text(std::move(text)),
          _answers(answers ? std::move(answers) : std::make_shared<std::vector<QuestionAnswer>>())
    {
    }

    const std::string& Text() const { return _text; }
    const std::vector<QuestionAnswer>& QuestionAnswers() const { return *_answers; }

private:
    std::string _text;
    std::shared_ptr<std::vector<QuestionAnswer>> _answers;
};
} // namespace Loomwork::Modules::AskSystem
