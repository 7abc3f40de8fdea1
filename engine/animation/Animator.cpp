/*
 * Compiles the parameter and state tables into index-based form and runs them as a
 * priority-ordered state machine. Setters write a parameter's slot, clear the settled flag and log
 * the change; Advance later tests the states against the slots and enters at most one. Entering
 * uses up the triggers that state tests and is logged too. The log is a ring buffer that the
 * history queries read from oldest to newest. Setters and Advance build the compiled form on
 * demand, while the const getters cannot and fall back to the declared defaults.
 */
#include "engine/animation/Animator.h"

#include "engine/assets/EnumNames.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace Engine
{
// ParameterTypeName and ModeName read these names back for the warnings.
static const EnumNames<AnimatorParameter::Type>
    parameterTypes({{AnimatorParameter::Type::Float, "Float"},
                    {AnimatorParameter::Type::Integer, "Integer"},
                    {AnimatorParameter::Type::Trigger, "Trigger"}});
static const EnumNames<AnimatorCondition::Mode>
    conditionModes({{AnimatorCondition::Mode::Triggered, "Triggered"},
                    {AnimatorCondition::Mode::Greater, "Greater"},
                    {AnimatorCondition::Mode::Less, "Less"},
                    {AnimatorCondition::Mode::Equals, "Equals"},
                    {AnimatorCondition::Mode::NotEquals, "NotEquals"}});
static const auto registration = ComponentType<Animator>("Animator")
                                     .Field("parameters", &Animator::parameters)
                                     .Field("states", &Animator::states)
                                     .Field("unscaledTime", &Animator::unscaledTime)
                                     .Field("historyCapacity", &Animator::historyCapacity);

namespace
{
constexpr int MaximumHistory = 4096;

std::string_view ParameterTypeName(AnimatorParameter::Type type)
{
    std::string_view name = "?";
    EnumNames<AnimatorParameter::Type>::TryGetName(type, name);
    return name;
}

std::string_view ModeName(AnimatorCondition::Mode mode)
{
    std::string_view name = "?";
    EnumNames<AnimatorCondition::Mode>::TryGetName(mode, name);
    return name;
}
} // namespace

void Animator::OnCreate()
{
    EnsureBuilt();
}

void Animator::OnFrame()
{
    const FrameClock& clock = Clock();
    Advance(unscaledTime ? clock.UnscaledDeltaTime() : clock.DeltaTime());
}

// IsBuilt compares table sizes, so adding or removing a parameter or state causes a full build at
// the next setter or Advance, which also resets values and history. An edit that keeps the sizes
// goes unnoticed until Rebuild is called.
void Animator::EnsureBuilt()
{
    if (!IsBuilt()) Build();
}

void Animator::Rebuild()
{
    Build();
}

// Works in a fixed order: slots, resolved states, history, then the first state. Choosing that
// state reads the slots and the resolved conditions, and entering it writes to the history, so all
// three must be ready by then.
void Animator::Build()
{
    _built = true;
    const std::string& owner = Owner().Name();

    // Slots share their indices with `parameters`. A duplicate name keeps its own slot, but
    // lookups by name stop at the first match and never reach it.
    _slots.assign(parameters.size(), Slot{});
    for (std::size_t i = 0; i < parameters.size(); ++i)
    {
        const AnimatorParameter& p = parameters[i];
        for (std::size_t j = 0; j < i; ++j)
            if (parameters[j].name == p.name)
                Log::Warning(
                    fmt::format("Animator on '{}': the parameter '{}' is declared twice; the first is used",
                                owner, p.name));
        // A trigger starts lowered whatever its defaultValue says.
        if (p.type == AnimatorParameter::Type::Float) _slots[i].value = p.defaultValue;
        // The clamp keeps the rounded number within the range of int: 2.5 becomes 3, and 3e9
        // becomes 2000000000.
        if (p.type == AnimatorParameter::Type::Integer)
            _slots[i].integer = static_cast<int>(std::lround(std::clamp(p.defaultValue, -2.0e9f, 2.0e9f)));
    }

    _resolved.assign(states.size(), ResolvedState{});
    _conditions.clear();
    for (std::size_t s = 0; s < states.size(); ++s)
    {
        const AnimatorState& state = states[s];
        for (std::size_t j = 0; j < s; ++j)
            if (states[j].name == state.name)
                Log::Warning(
                    fmt::format("Animator on '{}': the state '{}' is listed twice", owner, state.name));
        ResolvedState& r = _resolved[s];
        // The conditions of all states lie end to end in one array. With 2, 0 and 3 conditions the
        // states start at 0, 2 and 2, and the array ends up with 5 entries.
        r.firstCondition = static_cast<std::uint32_t>(_conditions.size());
        r.conditionCount = static_cast<std::uint32_t>(state.conditions.size());
        for (const AnimatorCondition& c : state.conditions)
        {
            // Stays at -1 unless a parameter of a fitting type is found below, and Holds fails on
            // -1.
            ResolvedCondition rc{-1, c.mode, c.threshold};
            for (std::size_t p = 0; p < parameters.size(); ++p)
            {
                if (parameters[p].name != c.parameter) continue;
                const bool trigger = parameters[p].type == AnimatorParameter::Type::Trigger;
                const bool triggerMode = c.mode == AnimatorCondition::Mode::Triggered;
                // Triggered fits trigger parameters alone, and the four comparisons fit floats and
                // integers alone.
                if (trigger == triggerMode)
                {
                    rc.parameter = static_cast<int>(p);
                    r.testsTrigger = r.testsTrigger || trigger;
                }
                else
                    Log::Warning(
                        fmt::format("Animator on '{}': state '{}' tests the {} parameter '{}' with {}, "
                                    "which never holds",
                                    owner, state.name, ParameterTypeName(parameters[p].type), c.parameter,
                                    ModeName(c.mode)));
                // The first parameter of that name settles the matter even when its type does not
                // fit; a later duplicate is not tried.
                break;
            }
            // A type mismatch also leaves -1 but has been reported above, so HasParameter limits
            // this warning to names that are not declared.
            if (rc.parameter < 0 && !HasParameter(c.parameter))
                Log::Warning(
                    fmt::format("Animator on '{}': state '{}' tests the unknown parameter '{}', which "
                                "never holds",
                                owner, state.name, c.parameter));
            // Pushed even when unresolved: conditionCount was taken from the source list, so
            // skipping an entry would shift the ranges of the following states.
            _conditions.push_back(rc);
        }
        if (!state.next.empty())
        {
            // The first state of that name wins. A state may name itself, and then starts over
            // each time its duration ends.
            for (std::size_t n = 0; n < states.size() && r.next < 0; ++n)
                if (states[n].name == state.next) r.next = static_cast<int>(n);
            if (r.next < 0)
                Log::Warning(
                    fmt::format("Animator on '{}': state '{}' names '{}' as next, which is not a state",
                                owner, state.name, state.next));
        }
    }

    int capacity = historyCapacity;
    if (capacity < 0 || capacity > MaximumHistory)
    {
        Log::Warning(fmt::format("Animator on '{}': historyCapacity {} is outside 0 to {}; {} is used", owner,
                                 historyCapacity, MaximumHistory, std::clamp(capacity, 0, MaximumHistory)));
        // Only the local copy is corrected, -1 to 0 or 5000 to 4096; the field keeps what was set.
        capacity = std::clamp(capacity, 0, MaximumHistory);
    }
    _history.assign(static_cast<std::size_t>(capacity), Change{});
    _historyHead = 0;
    _historyCount = 0;

    _current = -1;
    _timeInState = 0.0f;
    _settled = false;
    // A skip of -1 matches no index, so every state is a candidate. If none holds, Advance tries
    // again on each call.
    const int first = FirstEnterable(0, static_cast<int>(states.size()), -1);
    if (first >= 0) Enter(first);
}

// Stops at the first parameter of the name; if its type is wrong the answer is -1, without looking
// for a later namesake of the right type.
int Animator::Resolve(std::string_view name, AnimatorParameter::Type type, const char* operation) const
{
    for (std::size_t i = 0; i < parameters.size(); ++i)
    {
        if (parameters[i].name != name) continue;
        if (parameters[i].type == type) return static_cast<int>(i);
        Log::Warning(fmt::format("Animator on '{}': {}: '{}' is a {} parameter, not a {} one", Owner().Name(),
                                 operation, name, ParameterTypeName(parameters[i].type),
                                 ParameterTypeName(type)));
        return -1;
    }
    Log::Warning(
        fmt::format("Animator on '{}': {}: no parameter is named '{}'", Owner().Name(), operation, name));
    return -1;
}

bool Animator::HasParameter(std::string_view name) const
{
    return std::any_of(parameters.begin(), parameters.end(),
                       [name](const AnimatorParameter& p) { return p.name == name; });
}

bool Animator::SetFloat(std::string_view name, float value)
{
    // Must come before the write: a build resets every slot to its default, so building afterwards
    // would lose the value.
    EnsureBuilt();
    const int i = Resolve(name, AnimatorParameter::Type::Float, "SetFloat");
    if (i < 0) return false;
    // Cleared even if the value is the same as before, which costs one more scan in Advance.
    // Without this, Advance would not notice the new value until the state's duration ends or
    // another state is entered.
    _settled = false;
    _slots[static_cast<std::size_t>(i)].value = value;
    Record(Change::Kind::Float, static_cast<std::uint32_t>(i), value);
    return true;
}

bool Animator::SetInteger(std::string_view name, int value)
{
    EnsureBuilt();
    const int i = Resolve(name, AnimatorParameter::Type::Integer, "SetInteger");
    if (i < 0) return false;
    _settled = false;
    _slots[static_cast<std::size_t>(i)].integer = value;
    Record(Change::Kind::Integer, static_cast<std::uint32_t>(i), value);
    return true;
}

bool Animator::SetTrigger(std::string_view name)
{
    EnsureBuilt();
    const int i = Resolve(name, AnimatorParameter::Type::Trigger, "SetTrigger");
    if (i < 0) return false;
    _settled = false;
    _slots[static_cast<std::size_t>(i)].raised = true;
    Record(Change::Kind::Trigger, static_cast<std::uint32_t>(i), 0.0);
    return true;
}

bool Animator::ResetTrigger(std::string_view name)
{
    EnsureBuilt();
    const int i = Resolve(name, AnimatorParameter::Type::Trigger, "ResetTrigger");
    if (i < 0) return false;
    _settled = false;
    _slots[static_cast<std::size_t>(i)].raised = false;
    // Logged even if the trigger was not raised.
    Record(Change::Kind::TriggerReset, static_cast<std::uint32_t>(i), 0.0);
    return true;
}

float Animator::GetFloat(std::string_view name) const
{
    const int i = Resolve(name, AnimatorParameter::Type::Float, "GetFloat");
    if (i < 0) return 0.0f;
    // Before the build there may be no slot at this index, so the declared default answers.
    return IsBuilt() ? _slots[static_cast<std::size_t>(i)].value
                     : parameters[static_cast<std::size_t>(i)].defaultValue;
}

int Animator::GetInteger(std::string_view name) const
{
    const int i = Resolve(name, AnimatorParameter::Type::Integer, "GetInteger");
    if (i < 0) return 0;
    if (IsBuilt()) return _slots[static_cast<std::size_t>(i)].integer;
    // Uses the same clamp and rounding as Build, so the answer does not change when the build
    // happens.
    return static_cast<int>(
        std::lround(std::clamp(parameters[static_cast<std::size_t>(i)].defaultValue, -2.0e9f, 2.0e9f)));
}

bool Animator::IsTriggerSet(std::string_view name) const
{
    const int i = Resolve(name, AnimatorParameter::Type::Trigger, "IsTriggerSet");
    return i >= 0 && IsBuilt() && _slots[static_cast<std::size_t>(i)].raised;
}

std::string_view Animator::CurrentState() const
{
    // The index dates from the last build and `states` may have shrunk since. The returned view
    // points into the state's own name, so it must not be kept across changes to `states`.
    if (_current < 0 || static_cast<std::size_t>(_current) >= states.size()) return {};
    return states[static_cast<std::size_t>(_current)].name;
}

// Integers are converted to float to be compared with the float thresholds; whole numbers up to
// 16777216 convert exactly.
float Animator::ReadValue(int parameter) const
{
    const Slot& slot = _slots[static_cast<std::size_t>(parameter)];
    return parameters[static_cast<std::size_t>(parameter)].type == AnimatorParameter::Type::Integer
               ? static_cast<float>(slot.integer)
               : slot.value;
}

// All conditions must hold together, and one unresolved condition rules the state out. A state
// without conditions always holds, so in a scan by priority no state after it is reached.
bool Animator::Holds(int state) const
{
    const ResolvedState& r = _resolved[static_cast<std::size_t>(state)];
    for (std::uint32_t k = 0; k < r.conditionCount; ++k)
    {
        const ResolvedCondition& c = _conditions[r.firstCondition + k];
        if (c.parameter < 0) return false;
        if (c.mode == AnimatorCondition::Mode::Triggered)
        {
            if (!_slots[static_cast<std::size_t>(c.parameter)].raised) return false;
            continue;
        }
        const float v = ReadValue(c.parameter);
        bool ok = false;
        switch (c.mode)
        {
        case AnimatorCondition::Mode::Greater:
            ok = v > c.threshold;
            break;
        case AnimatorCondition::Mode::Less:
            ok = v < c.threshold;
            break;
        case AnimatorCondition::Mode::Equals:
            // Exact comparison: a float that was computed has to match the threshold to the last
            // bit.
            ok = v == c.threshold;
            break;
        case AnimatorCondition::Mode::NotEquals:
            ok = v != c.threshold;
            break;
        // Handled before the switch; listed so that every mode has a case.
        case AnimatorCondition::Mode::Triggered:
            break;
        }
        if (!ok) return false;
    }
    return true;
}

// Searches from `begin` up to but not including `end`, lowest index first, which is what gives
// earlier states their priority.
int Animator::FirstEnterable(int begin, int end, int skip) const
{
    for (int s = begin; s < end; ++s)
        if (s != skip && Holds(s)) return s;
    return -1;
}

void Animator::Enter(int state)
{
    _current = state;
    _timeInState = 0.0f;
    // Entering changes the triggers and the current state, so an earlier finding that no way out
    // exists is no longer valid.
    _settled = false;
    const ResolvedState& r = _resolved[static_cast<std::size_t>(state)];
    for (std::uint32_t k = 0; k < r.conditionCount; ++k)
    {
        const ResolvedCondition& c = _conditions[r.firstCondition + k];
        // Lowers only the triggers this state tests, so one raise leads to one entry by condition.
        // No TriggerReset is logged for it; the State entry is the only trace.
        if (c.parameter >= 0 && c.mode == AnimatorCondition::Mode::Triggered)
            _slots[static_cast<std::size_t>(c.parameter)].raised = false;
    }
    Record(Change::Kind::State, static_cast<std::uint32_t>(state), 0.0);
}

// Makes one step: picks a target by one of two rules, depending on whether the current state's
// duration is over, and enters it. Time beyond the duration is not carried over: at 0.48 s of a
// 0.5 s state, a step of 0.1 s enters the next state at 0, not at 0.08.
void Animator::Advance(float seconds)
{
    EnsureBuilt();
    const int count = static_cast<int>(states.size());
    if (count == 0) return;
    // With no current state the step only looks for a first one; `seconds` is not counted towards
    // it.
    if (_current < 0)
    {
        const int first = FirstEnterable(0, count, -1);
        if (first >= 0) Enter(first);
        return;
    }
    // Added before the settled check below, so an idle state still reaches the end of its
    // duration. A step of zero adds nothing, but transitions are still tested.
    if (seconds > 0.0f) _timeInState += seconds;
    const float duration = states[static_cast<std::size_t>(_current)].duration;
    int target = -1;
    // A duration of zero or less never ends.
    if (duration > 0.0f && _timeInState >= duration)
    {
        const int next = _resolved[static_cast<std::size_t>(_current)].next;
        // `next` is taken without testing its conditions. Without it the current state is skipped
        // in the search; if no other holds, the state stays and the search repeats on each step.
        target = next >= 0 ? next : FirstEnterable(0, count, _current);
    }
    else
    {
        // The conditions read only the parameters: unchanged since they last held no way out, they
        // hold none now (a crowd of idle animators costs a load each).
        if (_settled) return;
        // From state 2, states 0 and 1 are tried first. Only if neither holds, and state 2 tests
        // no trigger and has stopped holding, does the search go on from state 3.
        target = FirstEnterable(0, _current, -1);
        const ResolvedState& current = _resolved[static_cast<std::size_t>(_current)];
        if (target < 0 && !current.testsTrigger && !Holds(_current))
            target = FirstEnterable(_current + 1, count, -1);
        if (target < 0) _settled = true;
    }
    if (target >= 0) Enter(target);
}

void Animator::Record(Change::Kind kind, std::uint32_t index, double value)
{
    // With a capacity of 0 nothing is kept; the return also keeps the modulo below from dividing
    // by zero.
    if (_history.empty()) return;
    Change change;
    change.frame = Runtime::HasCurrent() ? Runtime::Current().Clock().FrameCount() : 0;
    change.kind = kind;
    change.index = index;
    change.value = value;
    const std::size_t capacity = _history.size();
    if (_historyCount < capacity)
    {
        _history[(_historyHead + _historyCount) % capacity] = change;
        ++_historyCount;
    }
    else
    {
        // When full, the oldest entry is overwritten and the head moves to the next oldest. With
        // capacity 3, the fourth change goes into slot 0 and the head becomes 1, so HistoryAt(0)
        // then reads slot 1.
        _history[_historyHead] = change;
        _historyHead = (_historyHead + 1) % capacity;
    }
}

const Animator::Change& Animator::HistoryAt(std::size_t i) const
{
    // An index past the end yields a default entry instead of a stray slot. Otherwise the
    // reference points into the ring, where later changes can overwrite the entry.
    static const Change none;
    if (i >= _historyCount) return none;
    return _history[(_historyHead + i) % _history.size()];
}

// Entries store an index, not a name, so the name is looked up in the tables as they are now.
std::string_view Animator::NameOf(const Change& change) const
{
    if (change.kind == Change::Kind::State)
        return change.index < states.size() ? std::string_view(states[change.index].name)
                                            : std::string_view();
    return change.index < parameters.size() ? std::string_view(parameters[change.index].name)
                                            : std::string_view();
}

// Counts only what the ring still holds, so the result can drop as old entries are overwritten.
std::size_t Animator::CountInHistory(std::string_view name, Change::Kind kind) const
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < _historyCount; ++i)
    {
        const Change& c = HistoryAt(i);
        n += c.kind == kind && NameOf(c) == name;
    }
    return n;
}
} // namespace Engine
