#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace Engine
{
class WorldText;

// A number that rises from a world position and fades out, then hands its object back to its pool
// (or deactivates it when it came from no pool). It sits on the root of a floating-number template
// and is spawned through FloatingNumbers. It writes its text (prefix, number, suffix) and its faded
// colour into the first WorldText of its object or children, found when it is created; without one
// the number is invisible (a warning) but Text() and CurrentColor() still tell what it would show.
// The path is fixed at the spawn in the parent's frame: a parent that moves meanwhile carries the
// number along.
class FloatingNumber : public Component
{
public:
    // Longest text shown; longer texts are cut.
    static constexpr std::size_t MaximumTextLength = 63;

    // Text before the number when the spawn gives none; editor-set.
    std::string prefix;
    // Text after the number when the spawn gives none.
    std::string suffix;
    // Colour at the start when the spawn gives none; the alpha then fades to 0.
    Color color = Color::White();
    // Digits after the decimal point, 0 to 6.
    int decimals = 0;
    // Seconds from spawn to the end.
    float duration = 1.0f;
    // World units risen along +y over the duration (eased out).
    float riseDistance = 1.0f;
    // Fraction of the duration after which the alpha falls linearly to 0, 0 to 1.
    float fadeStart = 0.5f;
    // true: real seconds, so the number moves while the game is paused.
    bool unscaledTime = false;

    // Starts showing `value` at `position` with the component's own prefix, suffix and colour.
    void Show(float value, const Vector3& position);
    // The same with the texts and colour given (the strings are copied at once).
    void Show(float value, const Vector3& position, std::string_view textBefore, std::string_view textAfter,
              const Color& startColor);

    std::string_view Text() const { return {_text, _length}; }
    float Value() const { return _value; }
    // The colour now, faded.
    Color CurrentColor() const;
    // 0 at the start, 1 at the end.
    float Progress() const;
    bool IsShowing() const { return _showing; }

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void Place();
    void Finish();
    void FindLabel();

    Ref<WorldText> _label;
    bool _labelSearched = false;
    char _text[MaximumTextLength + 1] = {};
    std::size_t _length = 0;
    float _value = 0.0f;
    Vector3 _localStart;
    Vector3 _localRise;
    Color _startColor;
    float _elapsed = 0.0f;
    bool _showing = false;
};
} // namespace Engine
