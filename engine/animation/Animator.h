#pragma once

#include "engine/animation/AnimatorParameter.h"
#include "engine/animation/AnimatorState.h"
#include "engine/scene/Component.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine
{
// Drives an object's animation through named parameters and a small state table in data. There is
// no skeletal animation: the animator keeps which state would play and a history of what was set,
// so tests and the window front end can show it.
//
// Parameters must be declared in `parameters`; setting or reading an undeclared one, or one of the
// other type, is a warning and changes nothing.
//
// The state table is in priority order. Each frame (while active and enabled) the animator changes
// state at most once:
// - while the current state runs (no duration, or its duration not yet over), an earlier state whose
//   conditions hold takes over; when none does, a state of value conditions alone (no trigger) whose
//   conditions have stopped holding hands over to the first later state whose conditions hold. A
//   state entered on a trigger keeps running: its value conditions only picked it (one of two deaths);
// - when the current state's duration is over, its `next` state takes over when set, otherwise the
//   first other state whose conditions hold; when none does it stays.
// Entering a state lowers the triggers its conditions test; a raised trigger that no state takes
// stays raised until ResetTrigger. At creation the animator enters the first state whose conditions
// hold (none: it is in no state).
class Animator : public Component
{
public:
    // One entry of the history: a parameter set, or a state entered.
    struct Change
    {
        enum class Kind : std::uint8_t
        {
            Float,
            Integer,
            Trigger,
            TriggerReset,
            State,
        };
        // Frame count of the clock when it happened.
        std::uint64_t frame = 0;
        Kind kind = Kind::Float;
        // Index into `parameters`, or into `states` for Kind::State.
        std::uint32_t index = 0;
        // The value set (floats and integers); 0 otherwise.
        double value = 0.0;
    };

    // Declared parameters; editor-set.
    std::vector<AnimatorParameter> parameters;
    // The state table, in priority order; editor-set, may be empty.
    std::vector<AnimatorState> states;
    // true: states time their durations in real seconds, so they advance while the game is paused.
    bool unscaledTime = false;
    // How many changes the history keeps (the oldest are dropped); 0 keeps none, at most 4096.
    int historyCapacity = 64;

    // Each returns false, with a warning, for an undeclared parameter or one of another type.
    bool SetFloat(std::string_view name, float value);
    bool SetInteger(std::string_view name, int value);
    bool SetTrigger(std::string_view name);
    bool ResetTrigger(std::string_view name);
    // 0 (false), with a warning, for an undeclared parameter or one of another type.
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool IsTriggerSet(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // Name of the current state; empty when in none.
    std::string_view CurrentState() const;
    // Index into `states`; -1 when in none.
    int CurrentStateIndex() const { return _current; }
    bool IsInState(std::string_view name) const { return _current >= 0 && CurrentState() == name; }
    // Seconds since the current state was entered (scaled or unscaled as `unscaledTime` says).
    float TimeInState() const { return _timeInState; }

    // Changes kept, oldest first.
    std::size_t HistoryCount() const { return _historyCount; }
    // The i-th kept change, 0 being the oldest; i must be below HistoryCount().
    const Change& HistoryAt(std::size_t i) const;
    // The parameter or state a change names (empty if the tables changed since).
    std::string_view NameOf(const Change& change) const;
    // Kept changes of `kind` naming `name`: how often "Die" was set, how often "Hit" was entered.
    std::size_t CountInHistory(std::string_view name, Change::Kind kind) const;

    // Rereads `parameters` and `states` (after changing them from code): values go back to their
    // defaults, the history is forgotten and the first state whose conditions hold is entered.
    void Rebuild();
    // Moves the state table on by `seconds`; the engine calls it every frame.
    void Advance(float seconds);

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    struct Slot
    {
        float value = 0.0f;
        int integer = 0;
        bool raised = false;
    };
    struct ResolvedCondition
    {
        int parameter = -1; // -1: unknown, never holds
        AnimatorCondition::Mode mode = AnimatorCondition::Mode::Triggered;
        float threshold = 0.0f;
    };
    struct ResolvedState
    {
        std::uint32_t firstCondition = 0;
        std::uint32_t conditionCount = 0;
        int next = -1;
        bool testsTrigger = false; // entered on an event: its value conditions only pick it
    };

    bool IsBuilt() const
    {
        return _built && _slots.size() == parameters.size() && _resolved.size() == states.size();
    }
    void EnsureBuilt();
    void Build();
    // Index of the declared parameter of `type`; -1 after a warning.
    int Resolve(std::string_view name, AnimatorParameter::Type type, const char* operation) const;
    bool Holds(int state) const;
    int FirstEnterable(int begin, int end, int skip) const;
    void Enter(int state);
    void Record(Change::Kind kind, std::uint32_t index, double value);
    float ReadValue(int parameter) const;

    std::vector<Slot> _slots;
    std::vector<ResolvedState> _resolved;
    std::vector<ResolvedCondition> _conditions;
    std::vector<Change> _history;
    std::size_t _historyHead = 0;
    std::size_t _historyCount = 0;
    int _current = -1;
    float _timeInState = 0.0f;
    bool _settled = false; // no parameter written and no state entered since no transition was found
    bool _built = false;
};
} // namespace Engine
