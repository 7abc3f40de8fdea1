#pragma once

#include "engine/math/Color.h"

#include <functional>
#include <string>

namespace Loomwork::Modules::AskSystem
{
// One answer of a question: its button label, the button's colour and what choosing it does.
class QuestionAnswer
{
public:
    // `callback` may be empty.
    QuestionAnswer(std::string answer, Engine::Color color, std::function<void()> callback = {})
        : _callback(std::move(callback)), _answer(std::move(answer)), _color(color)
    {
    }

    // The button label.
    const std::string& Answer() const { return _answer; }
    // The button image's colour.
    Engine::Color Color() const { return _color; }
    // Runs the callback, if there is one.
    void Select() const
    {
        if (_callback) _callback();
    }

private:
    std::function<void()> _callback;
    std::string _answer;
    Engine::Color _color;
};
} // namespace Loomwork::Modules::AskSystem
