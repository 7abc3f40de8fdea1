/*
 * Runs tweens and sequences: Update advances their time, computes values and writes them to
 * floats, accessor pairs or channel targets. Each tween has a slot shared by two parallel arrays,
 * `_hot` for the per-frame state and `_cold` for callbacks, keys and sequence links; an index and
 * a generation identify it. Acquire takes a slot, Step takes it through Begin, ValueAt and Write,
 * Finish or KillSlot ends it, and Release frees it after the pass. A sequence steps its own
 * children. Caller code may run midway and grow the arrays, so slots are looked up again by index
 * afterwards.
 */
#include "engine/tween/TweenEngine.h"

#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/log/Refusal.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <string>

// [SECTION] Registry of engines (handles name their engine by serial)
// [SECTION] Construction and starting
// [SECTION] Handle operations
// [SECTION] Sequences
// [SECTION] Update
// [SECTION] Values
// [SECTION] Ending and releasing

namespace Engine
{
// [SECTION] Registry of engines -------------------------------------------------------------

namespace
{
// Pairs a serial with its engine, so that a serial kept after the engine is gone finds nothing
// instead of a dangling pointer.
struct RegisteredEngine
{
    std::uint32_t serial;
    TweenEngine* engine;
};

std::vector<RegisteredEngine>& Registry()
{
    // A function-local static is built on first use, so an engine constructed during static
    // initialization finds the list ready.
    static std::vector<RegisteredEngine> engines;
    return engines;
}

std::uint32_t NextSerial()
{
    // Counting starts at 1, because FromSerial treats 0 as no engine.
    static std::uint32_t next = 0;
    return ++next;
}

// A duration, delay or interval as given by a caller: NaN and negatives become 0.
float CheckedSeconds(float seconds, const char* what)
{
    // NaN fails this comparison too, so it takes the warning path like a negative number.
    if (seconds >= 0.0f) return seconds;
    Log::Warning(std::string("Tween ") + what + " must be zero or positive seconds; using 0");
    return 0.0f;
}
} // namespace

TweenEngine* TweenEngine::FromSerial(std::uint32_t serial)
{
    if (serial == 0) return nullptr;
    for (const RegisteredEngine& r : Registry())
        if (r.serial == serial) return r.engine;
    return nullptr;
}

// [SECTION] Construction and starting -------------------------------------------------------

TweenEngine::TweenEngine() : _serial(NextSerial())
{
    Registry().push_back({_serial, this});
}

// Delegates to the default constructor, so the engine is registered before the hook exists. The
// hook captures `this`, which is why the destructor must remove it from the runtime.
TweenEngine::TweenEngine(Runtime& runtime) : TweenEngine()
{
    _runtime = &runtime;
    _hook = runtime.AddHook(Runtime::Phase::LateFrame,
                            [this]
                            {
                                const FrameClock& clock = _runtime->Clock();
                                Update(clock.DeltaTime(), clock.UnscaledDeltaTime());
                            });
}

TweenEngine::~TweenEngine()
{
    std::erase_if(Registry(), [this](const RegisteredEngine& r) { return r.engine == this; });
    if (_runtime) _runtime->RemoveHook(_hook);
}

// Only grows. Both record arrays get the same size because one index addresses both, and growing
// them invalidates references to slots. The lists get room for every slot, so filling them up to
// that count allocates nothing.
void TweenEngine::Reserve(std::size_t slots)
{
    if (slots <= _hot.size()) return;
    const std::size_t old = _hot.size();
    _hot.resize(slots);
    _cold.resize(slots);
    _freeSlots.reserve(slots);
    // Lowest index handed out first.
    for (std::size_t i = slots; i-- > old;)
        _freeSlots.push_back(static_cast<std::uint32_t>(i));
    _active.reserve(slots);
    _pending.reserve(slots);
    _ended.reserve(slots);
    _scratch.reserve(slots);
}

TweenEngine::Slot TweenEngine::Acquire(Kind kind, float duration, const EngineObject* owner)
{
    // The capacity starts at 64 and doubles when it runs out: 64, 128, 256. Callers therefore take
    // their slot references after Acquire, not before.
    if (_freeSlots.empty()) Reserve(std::max<std::size_t>(64, _hot.size() * 2));
    const std::uint32_t index = _freeSlots.back();
    _freeSlots.pop_back();
    assert(index < _hot.size() && _hot.size() == _cold.size() && "free slots index both record arrays");
    assert(_hot[index].phase != Phase::Live && "a free slot holds no live tween");

    Hot& h = _hot[index];
    // Each reuse raises the generation, so handles to the slot's earlier tween stop matching.
    // After the largest 32-bit value the sum wraps to 0 and is moved on to 1.
    std::uint32_t generation = h.generation + 1;
    if (generation == 0) generation = 1; // 0 marks a default-made handle
    h = Hot{};
    h.generation = generation;
    h.kind = kind;
    h.phase = Phase::Live;
    h.duration = CheckedSeconds(duration, "durations");

    Cold& c = _cold[index];
    if (owner)
    {
        // The cold record holds the token itself, while the hot one keeps a plain pointer for the
        // check made at every step. Release clears both.
        c.livenessToken = owner->LivenessToken();
        h.liveness = c.livenessToken.get();
    }
    (_updating ? _pending : _active).push_back(index);
    return {index, generation};
}

// Keeps the float's address, so the float must stay in place while the tween runs, unless an
// owner's end stops the tween first. The address is also the key that Kill looks for.
TweenHandle TweenEngine::Float(float& value, float to, float duration, const EngineObject* owner)
{
    const Slot s = Acquire(Kind::FloatRef, duration, owner);
    _hot[s.index].target = &value;
    _hot[s.index].end = TweenValue(to);
    _cold[s.index].key = &value;
    return MakeHandle(s);
}

// Sets no key, since there is no address to go by; Kill finds such a tween only after SetKey gives
// it one.
TweenHandle TweenEngine::Float(FloatGetter getter, FloatSetter setter, float to, float duration,
                               const EngineObject* owner)
{
    ENGINE_REFUSE_IF(!getter || !setter, "Float tween", "it needs both a getter and a setter",
                     "tween a float by reference when there is no accessor pair", {});
    const Slot s = Acquire(Kind::Accessor, duration, owner);
    _hot[s.index].end = TweenValue(to);
    _cold[s.index].getter = std::move(getter);
    _cold[s.index].setter = std::move(setter);
    return MakeHandle(s);
}

TweenHandle TweenEngine::To(const TweenChannel& channel, void* target, const EngineObject* owner,
                            const TweenValue& to, float duration)
{
    // Checked before Acquire, so a refused call takes no slot and returns an empty handle.
    ENGINE_REFUSE_IF(!target || !channel.read || !channel.write, std::string("Tween of ") + channel.name,
                     "no target or an incomplete channel",
                     "pass a live target and a channel that reads and writes", {});
    const Slot s = Acquire(Kind::Channel, duration, owner);
    Hot& h = _hot[s.index];
    h.target = target;
    // Only the channel's address is kept, so the channel must outlive the tween.
    h.channel = &channel;
    // Still in the caller's form, or a relative amount; Begin converts it once the start value is
    // known.
    h.end = to;
    _cold[s.index].key = target;
    return MakeHandle(s);
}

TweenHandle TweenEngine::Punch(const TweenChannel& channel, void* target, const EngineObject* owner,
                               const TweenValue& amount, float duration, int vibrato, float elasticity)
{
    // A punch is a channel tween whose `end` holds the amount of the swing instead of a
    // destination. ValueAt swings around the start value, and Finish writes that start back.
    const TweenHandle handle = To(channel, target, owner, amount, duration);
    if (!handle) return handle;
    Hot& h = _hot[handle._index];
    h.flags |= PunchShape;
    h.ease = Ease::Linear;
    // Vibrato counts full swings per second, each made of two half waves: 10 over 0.5 seconds
    // gives round(2 * 10 * 0.5) = 10 half waves, and 0 is raised to 1.
    Cold& c = _cold[handle._index];
    // At least one swing out and back, so the punch is visible however short it is.
    c.halfWaves = std::max(1.0f, std::round(2.0f * static_cast<float>(std::max(vibrato, 0)) * h.duration));
    // NaN would pass through clamp unchanged, so it is replaced by full elasticity beforehand.
    c.elasticity = std::clamp(std::isnan(elasticity) ? 1.0f : elasticity, 0.0f, 1.0f);
    return handle;
}

TweenSequence TweenEngine::Sequence()
{
    // The length starts at 0 and grows with each entry added.
    const Slot s = Acquire(Kind::Sequence, 0.0f, nullptr);
    _hot[s.index].ease = Ease::Linear;
    return TweenSequence(_serial, s.index, s.generation);
}

// [SECTION] Handle operations ---------------------------------------------------------------

TweenEngine::Hot* TweenEngine::Find(std::uint32_t index, std::uint32_t generation)
{
    // An ended tween is still found until its slot is reused, which lets its state be queried;
    // FindLive is for calls that change a running one. The pointer lasts only until the arrays
    // grow.
    if (index >= _hot.size() || generation == 0) return nullptr;
    Hot& h = _hot[index];
    return h.generation == generation ? &h : nullptr;
}

const TweenEngine::Hot* TweenEngine::Find(std::uint32_t index, std::uint32_t generation) const
{
    return const_cast<TweenEngine*>(this)->Find(index, generation);
}

TweenEngine::Hot* TweenEngine::FindLive(std::uint32_t index, std::uint32_t generation)
{
    Hot* h = Find(index, generation);
    return h && h->phase == Phase::Live ? h : nullptr;
}

void TweenEngine::SetCompletion(std::uint32_t index, std::uint32_t generation, TweenCallback callback)
{
    if (FindLive(index, generation)) _cold[index].onComplete = std::move(callback);
}

void TweenEngine::SetDelay(std::uint32_t index, std::uint32_t generation, float seconds)
{
    Hot* h = FindLive(index, generation);
    if (!h) return;
    // Once updated, the tween's local time already depends on the delay; once nested, the parent's
    // length already includes it. Changing it later would shift either one.
    ENGINE_REFUSE_IF(h->flags & (Updated | Nested), "SetDelay",
                     "the tween is already running or inside a sequence",
                     "set the delay before the first update, or add an interval to the sequence");
    h->delay = CheckedSeconds(seconds, "delays");
}

void TweenEngine::SetEase(std::uint32_t index, std::uint32_t generation, Ease ease)
{
    Hot* h = FindLive(index, generation);
    if (!h) return;
    ENGINE_REFUSE_IF(h->kind == Kind::Sequence || (h->flags & PunchShape), "SetEase",
                     "sequences and punches have no ease of their own", "set the ease of the tweens inside");
    // A value cast from outside the enumeration becomes the default curve.
    if (static_cast<int>(ease) >= Easing::Count) ease = Easing::Default;
    h->ease = ease;
}

// Writes the value at once, so the property shows it even while a delay runs. The flag makes Begin
// keep this start instead of reading the property. When the owner is gone the target is left
// untouched.
void TweenEngine::SetFrom(std::uint32_t index, std::uint32_t generation, const TweenValue& value)
{
    Hot* h = FindLive(index, generation);
    if (!h) return;
    ENGINE_REFUSE_IF(h->kind == Kind::Sequence || (h->flags & (Started | PunchShape)), "SetFrom",
                     "not on sequences, punches or tweens that have started",
                     "set the from-value right after making the tween");
    h->start = Encode(*h, value);
    h->flags |= FromSet;
    if (OwnerGone(*h)) return;
    Write(index, h->start);
}

void TweenEngine::SetRelative(std::uint32_t index, std::uint32_t generation, bool relative)
{
    Hot* h = FindLive(index, generation);
    if (!h) return;
    // Begin reads this flag once to resolve the end value, so it has to be set before the start.
    ENGINE_REFUSE_IF(h->kind == Kind::Sequence || (h->flags & (Started | PunchShape)), "SetRelative",
                     "not on sequences, punches or tweens that have started",
                     "make the tween relative right after making it");
    h->flags = relative ? (h->flags | Relative) : (h->flags & ~Relative);
}

void TweenEngine::SetUnscaled(std::uint32_t index, std::uint32_t generation, bool unscaled)
{
    if (Hot* h = FindLive(index, generation))
        h->flags = unscaled ? (h->flags | Unscaled) : (h->flags & ~Unscaled);
}

void TweenEngine::SetLoops(std::uint32_t index, std::uint32_t generation, int loops, LoopType type)
{
    Hot* h = FindLive(index, generation);
    if (!h) return;
    // A parent sequence counts the loops into its length when the tween is added, so they are
    // fixed from then on.
    ENGINE_REFUSE_IF(h->kind == Kind::Sequence || (h->flags & (Updated | Nested)), "SetLoops",
                     "not on sequences, running tweens or tweens inside a sequence",
                     "set the loops before the first update and before adding the tween to a sequence");
    ENGINE_REFUSE_IF(loops == 0 || loops < -1, "SetLoops",
                     "the count must be positive, or -1 for endless loops", "");
    h->loops = loops;
    h->flags = type == LoopType::Yoyo ? (h->flags | Yoyo) : (h->flags & ~Yoyo);
}

void TweenEngine::SetKey(std::uint32_t index, std::uint32_t generation, const void* key)
{
    if (FindLive(index, generation)) _cold[index].key = key;
}

// The length without the delay: 0.5 seconds with 3 loops gives 1.5, and endless loops give
// infinity. A free slot or an outdated handle gives 0.
float TweenEngine::RunLength(std::uint32_t index, std::uint32_t generation) const
{
    const Hot* h = Find(index, generation);
    if (!h || h->phase == Phase::Free) return 0.0f;
    if (h->loops < 0) return std::numeric_limits<float>::infinity();
    return h->duration * static_cast<float>(h->loops);
}

// [SECTION] Sequences -----------------------------------------------------------------------

TweenEngine::Hot* TweenEngine::FindBuildableSequence(std::uint32_t sequence, std::uint32_t generation,
                                                     const char* operation)
{
    Hot* s = FindLive(sequence, generation);
    if (!s) return nullptr;
    ENGINE_REFUSE_IF(s->kind != Kind::Sequence, operation, "the handle is not a sequence",
                     "make one with Sequence()", nullptr);
    ENGINE_REFUSE_IF(s->flags & (Updated | Nested), operation,
                     "the sequence is already running or inside another one",
                     "build a sequence completely before its first update", nullptr);
    return s;
}

// Climbs the parent links from `index` and counts `index` itself, so adding a sequence to itself
// is caught as well as adding it to one of its descendants.
bool TweenEngine::IsAncestor(std::uint32_t maybeAncestor, std::uint32_t index) const
{
    for (std::uint32_t p = index; p != None; p = _cold[p].parent)
        if (p == maybeAncestor) return true;
    return false;
}

std::uint32_t TweenEngine::AddEntry(std::uint32_t sequence, float start)
{
    std::uint32_t e;
    // Entries of all sequences share one pool and are chained by index, because a growing pool
    // moves its elements. Released entries are reused first.
    if (!_freeEntries.empty())
    {
        e = _freeEntries.back();
        _freeEntries.pop_back();
    }
    else
    {
        e = static_cast<std::uint32_t>(_entries.size());
        _entries.emplace_back();
    }
    Entry& entry = _entries[e];
    entry.next = None;
    entry.child = None;
    entry.childGeneration = 0;
    entry.start = start;
    entry.fired = false;

    Cold& c = _cold[sequence];
    if (c.lastEntry == None)
        c.firstEntry = e;
    else
        _entries[c.lastEntry].next = e;
    c.lastEntry = e;
    // Remembered for Join, which starts a tween together with the entry added last.
    c.lastStart = start;
    return e;
}

void TweenEngine::AddToSequence(std::uint32_t sequence, std::uint32_t generation, const TweenHandle& child,
                                bool join)
{
    const char* operation = join ? "Join" : "Append";
    Hot* s = FindBuildableSequence(sequence, generation, operation);
    if (!s) return;
    TweenEngine* childEngine = child.Engine();
    Hot* c = childEngine == this ? FindLive(child._index, child._generation) : nullptr;
    ENGINE_REFUSE_IF(!c, operation, "the tween is not running in this tween engine",
                     "add tweens made by the sequence's own engine");
    ENGINE_REFUSE_IF(c->flags & (Updated | Nested), operation,
                     "the tween has already run or is inside a sequence",
                     "add a tween in the frame it is made, to one sequence only");
    // An endless child has no length to add; its count of -1 would even give a negative span.
    ENGINE_REFUSE_IF(c->loops < 0, operation, "endless loops cannot go into a sequence",
                     "give the tween a finite loop count");
    ENGINE_REFUSE_IF(IsAncestor(child._index, sequence), operation, "a sequence cannot contain itself", "");
    // Appending tweens of 1 second, joining 2 seconds and appending 0.5 gives starts of 0, 0 and 2
    // and a total of 2.5 seconds, because the length follows the longest end so far.
    const float start = join ? _cold[sequence].lastStart : s->duration;
    const float span = c->delay + c->duration * static_cast<float>(c->loops);
    // From here the parent steps and releases the child; the next Update drops it from the active
    // list because of this flag.
    c->flags |= Nested;
    _cold[child._index].parent = sequence;
    const std::uint32_t e = AddEntry(sequence, start);
    _entries[e].child = child._index;
    _entries[e].childGeneration = child._generation;
    Hot& seq = _hot[sequence];
    seq.duration = std::max(seq.duration, start + span);
}

void TweenEngine::AddCallback(std::uint32_t sequence, std::uint32_t generation, TweenCallback callback)
{
    Hot* s = FindBuildableSequence(sequence, generation, "AppendCallback");
    if (!s) return;
    // A callback sits at the current end and takes no time, so a tween appended after it has the
    // same start.
    const std::uint32_t e = AddEntry(sequence, s->duration);
    _entries[e].callback = std::move(callback);
}

void TweenEngine::AddInterval(std::uint32_t sequence, std::uint32_t generation, float seconds)
{
    Hot* s = FindBuildableSequence(sequence, generation, "AppendInterval");
    if (!s) return;
    const float start = s->duration;
    // This entry holds neither child nor callback. It only marks the interval's start, so a Join
    // after it begins with the interval, while an Append waits for its end.
    AddEntry(sequence, start);
    _hot[sequence].duration = start + CheckedSeconds(seconds, "intervals");
}

// [SECTION] Update --------------------------------------------------------------------------

void TweenEngine::Update(float deltaTime, float unscaledDeltaTime)
{
    // A nested pass would rewrite the active and ended lists that the outer one is still walking.
    ENGINE_REFUSE_IF(_updating, "TweenEngine::Update", "it is already updating",
                     "leave the update to the frame loop; callbacks run inside it");
    // The negated comparison also turns NaN into 0, which would otherwise stay in the elapsed
    // times for good.
    if (!(deltaTime >= 0.0f)) deltaTime = 0.0f;
    if (!(unscaledDeltaTime >= 0.0f)) unscaledDeltaTime = 0.0f;
    _updating = true;
    // One pass advances and compacts. Tweens started from callbacks go to _pending, so `count`
    // covers exactly the earlier ones. Ended slots are released only after the pass: a slot reused
    // inside it could still be listed further on.
    const std::size_t count = _active.size();
    // Survivors are written back to the front of the same list; this position never passes `k`, so
    // no unread index is overwritten.
    std::size_t kept = 0;
    for (std::size_t k = 0; k < count; ++k)
    {
        const std::uint32_t index = _active[k];
        assert(index < _hot.size() && "the active list holds slot indices");
        Hot& h = _hot[index];
        if (h.phase == Phase::Live && !(h.flags & Nested))
        {
            const float elapsed = h.elapsed + ((h.flags & Unscaled) ? unscaledDeltaTime : deltaTime);
            // The common case inline: a started float, no loops, no punch, owner alive, not at its end.
            const float local = elapsed - h.delay;
            // Started is required because Begin must have resolved both end values. Anything else,
            // including the last step, goes through Step.
            if (h.kind == Kind::FloatRef && (h.flags & (Started | PunchShape)) == Started && h.loops == 1 &&
                local < h.duration && !OwnerGone(h))
            {
                h.elapsed = elapsed;
                // Being started and short of its end implies a duration above 0, so the division
                // holds. From 2 to 6 at an eased progress of 0.5, the write gives 4.
                const float e = Easing::Evaluate(h.ease, local / h.duration);
                *static_cast<float*>(h.target) = h.start.v[0] + (h.end.v[0] - h.start.v[0]) * e;
                _active[kept++] = index;
                continue;
            }
            Step(index, elapsed);
        }
        // Looked up again, as Step may have run caller code that grew the array and left `h`
        // dangling.
        const Hot& after = _hot[index];
        if (after.flags & Nested) continue; // owned by its sequence now
        if (after.phase == Phase::Live)
            _active[kept++] = index;
        else
            _ended.push_back(index);
    }
    _active.resize(kept);
    // Tweens started during the pass join the list without being stepped, so their time begins
    // with the next Update. Those already put into a sequence are left to it.
    for (std::uint32_t index : _pending)
    {
        const Hot& h = _hot[index];
        if (h.flags & Nested) continue;
        if (h.phase == Phase::Live)
            _active.push_back(index);
        else
            _ended.push_back(index);
    }
    _pending.clear();
    for (std::uint32_t index : _ended)
        Release(index);
    _ended.clear();
    _updating = false;
}

// Sets the elapsed time as a total, not a difference, and serves both Update and a sequence
// stepping its children.
void TweenEngine::Step(std::uint32_t index, float elapsed)
{
    Hot& h = _hot[index];
    if (OwnerGone(h))
    {
        KillSlot(index, false);
        return;
    }
    // Set even while the delay is running, which locks the delay and the loops from the first
    // update.
    h.flags |= Updated;
    h.elapsed = elapsed;
    const float local = elapsed - h.delay;
    if (local < 0.0f) return;
    if (!(h.flags & Started))
    {
        Begin(index);
        // Begin may call a getter, and that caller code may have killed this tween.
        if (_hot[index].phase != Phase::Live) return;
    }
    if (_hot[index].kind == Kind::Sequence)
    {
        StepSequence(index, local);
        return;
    }
    StepTween(index, local);
}

void TweenEngine::StepTween(std::uint32_t index, float local)
{
    Hot& h = _hot[index];
    // Tested before any value is computed, so a zero-length tween finishes in its first step and a
    // large time step lands exactly on the last value.
    if (h.loops > 0 && local >= h.duration * static_cast<float>(h.loops))
    {
        Finish(index);
        return;
    }
    if (h.loops < 0 && h.duration > 0.0f && local >= 2.0f * h.duration)
    {
        // Endless loops: drop whole back-and-forth pairs so the float keeps its precision.
        const float pair = 2.0f * h.duration;
        // Dropping pairs, not single cycles, keeps a yoyo's direction: with duration 1 and local
        // time 5.5, 4 seconds go and 1.5 remains, still in an odd, backward cycle.
        h.elapsed -= std::floor(local / pair) * pair;
    }
    else if (h.loops < 0 && !(h.duration > 0.0f))
    {
        // With no length there is no cycle to repeat, so the tween ends at once instead of staying
        // alive for ever.
        Finish(index);
        return;
    }
    Write(index, ValueAt(index, h.elapsed - h.delay));
}

void TweenEngine::StepSequence(std::uint32_t index, float local)
{
    // Kept to recognize whether the slot still holds this sequence after caller code has run.
    const std::uint32_t generation = _hot[index].generation;
    for (std::uint32_t e = _cold[index].firstEntry; e != None; e = _entries[e].next)
    {
        Entry& entry = _entries[e];
        if (local < entry.start) continue;
        if (entry.child != None)
        {
            const Hot& child = _hot[entry.child];
            // A child that has ended or been killed is skipped, but its time stays part of the
            // sequence's length.
            if (child.generation != entry.childGeneration || child.phase != Phase::Live) continue;
            // The child counts from its own start: at 2.3 seconds a child starting at 2 receives
            // 0.3, from which Step then takes the child's delay.
            Step(entry.child, local - entry.start);
        }
        else if (entry.callback && !entry.fired)
        {
            // Marked before the call, so the callback runs once however many frames follow.
            entry.fired = true;
            // Moved out first: the callback may start tweens, which can move the entry pool.
            TweenCallback callback = std::move(entry.callback);
            callback();
        }
        // Whatever ran may have killed the sequence; its entries then no longer belong to it.
        const Hot& self = _hot[index];
        if (self.generation != generation || self.phase != Phase::Live) return;
    }
    // Reached only after each due entry has had its step, so the sequence's completion callback
    // comes after theirs.
    if (local >= _hot[index].duration) FinishSequence(index);
}

// Runs once, when the delay is over. The start is therefore the property's value at that moment,
// not when the tween was made, which lets tweens on one property follow each other.
void TweenEngine::Begin(std::uint32_t index)
{
    _hot[index].flags |= Started;
    if (_hot[index].kind == Kind::Sequence) return;
    if (!(_hot[index].flags & FromSet))
    {
        // Read first: a getter is caller code and may start tweens, which can move the slot array.
        const TweenValue current = Read(index);
        _hot[index].start = current;
    }
    Hot& h = _hot[index];
    if (h.flags & PunchShape) return; // `end` keeps the punch amount
    // A relative tween with start 5 and end 3 goes to 8; otherwise 3 is the destination, converted
    // to the stored form. The start is in that form already.
    h.end = (h.flags & Relative) ? Offset(h, h.start, h.end) : Encode(h, h.end);
}

// [SECTION] Values --------------------------------------------------------------------------

TweenValue TweenEngine::Read(std::uint32_t index)
{
    // Returns the channel's stored form, for example a quaternion, which is what Begin keeps as
    // the start. Sequences have no value of their own.
    Hot& h = _hot[index];
    switch (h.kind)
    {
    case Kind::FloatRef:
        return TweenValue(*static_cast<const float*>(h.target));
    case Kind::Accessor:
        return TweenValue(_cold[index].getter());
    case Kind::Channel:
        return h.channel->read(h.target);
    case Kind::Sequence:
        break;
    }
    return {};
}

void TweenEngine::Write(std::uint32_t index, const TweenValue& value)
{
    Hot& h = _hot[index];
    switch (h.kind)
    {
    case Kind::FloatRef:
        *static_cast<float*>(h.target) = value.v[0];
        break;
    case Kind::Accessor:
        // The setter is caller code, so a slot reference taken before this call may no longer hold
        // after it.
        _cold[index].setter(value.v[0]);
        break;
    case Kind::Channel:
        h.channel->write(h.target, value);
        break;
    case Kind::Sequence:
        break;
    }
}

TweenValue TweenEngine::Encode(const Hot& h, const TweenValue& callerValue) const
{
    // Only channels can have a separate stored form; floats and accessor pairs keep the caller's
    // number.
    return h.kind == Kind::Channel && h.channel->encode ? h.channel->encode(callerValue) : callerValue;
}

TweenValue TweenEngine::Offset(const Hot& h, const TweenValue& start, const TweenValue& amount) const
{
    if (h.kind == Kind::Channel && h.channel->offset) return h.channel->offset(start, amount);
    // All four components are added, whatever the property uses; a float's value sits in the
    // first.
    TweenValue r;
    for (int i = 0; i < 4; ++i)
        r.v[i] = start.v[i] + amount.v[i];
    return r;
}

TweenValue TweenEngine::ValueAt(std::uint32_t index, float local)
{
    const Hot& h = _hot[index];
    // Zero length counts as fully progressed, which also avoids dividing by 0.
    float t = 1.0f;
    if (h.duration > 0.0f)
    {
        if (h.loops == 1)
        {
            t = local / h.duration;
        }
        else
        {
            // With duration 2 and local time 6.5, the cycle is 3 and the progress 0.25; as cycle 3
            // is odd, a yoyo runs it backward, at 0.75.
            const float cycle = std::floor(local / h.duration);
            t = (local - cycle * h.duration) / h.duration;
            if ((h.flags & Yoyo) && std::fmod(cycle, 2.0f) == 1.0f) t = 1.0f - t;
        }
    }
    if (h.flags & PunchShape)
    {
        const Cold& c = _cold[index];
        // A sine under a linearly fading envelope. With 4 half waves and elasticity 0.5, progress
        // 0.125 gives 0.875 of the amount, and 0.375 gives -1 * 0.5 * 0.625 = -0.3125 of it on the
        // other side.
        const float clamped = std::clamp(t, 0.0f, 1.0f);
        float wave = std::sin(3.14159265358979323846f * c.halfWaves * clamped);
        if (wave < 0.0f) wave *= c.elasticity;
        const float k = (1.0f - clamped) * wave;
        TweenValue amount;
        for (int i = 0; i < 4; ++i)
            amount.v[i] = h.end.v[i] * k;
        return Offset(h, h.start, amount);
    }
    const float e = Easing::Evaluate(h.ease, t);
    // The eased progress may lie outside 0 to 1 here, so a channel's mix function has to
    // extrapolate.
    if (h.kind == Kind::Channel && h.channel->mix) return h.channel->mix(h.start, h.end, e);
    TweenValue r;
    for (int i = 0; i < 4; ++i)
        r.v[i] = h.start.v[i] + (h.end.v[i] - h.start.v[i]) * e;
    return r;
}

// [SECTION] Ending and releasing ------------------------------------------------------------

void TweenEngine::Finish(std::uint32_t index)
{
    if (_hot[index].phase != Phase::Live) return;
    if (OwnerGone(_hot[index]))
    {
        KillSlot(index, false);
        return;
    }
    // A tween completed before its first step still needs its start and its end resolved, or a
    // relative amount would be written as if it were a destination.
    if (!(_hot[index].flags & Started)) Begin(index);
    // Fetched after Begin: its getter is caller code and may start tweens, which can move the slot arrays.
    const Hot& h = _hot[index];
    if (h.phase != Phase::Live) return;
    if (h.kind == Kind::Sequence)
    {
        FinishSequence(index);
        return;
    }
    // A yoyo with 2 loops goes out and back and so rests at its start; with 3 it rests at its end.
    // A punch returns to where it began.
    TweenValue last = h.end;
    if (h.flags & PunchShape)
        last = h.start;
    else if ((h.flags & Yoyo) && h.loops > 0 && h.loops % 2 == 0)
        last = h.start;
    Write(index, last);
    // Set before the callback runs, so the tween already counts as complete inside it and a Kill
    // made there does not match it.
    _hot[index].phase = Phase::Completed;
    // Moved out first: the callback may start tweens, which can move the slot arrays.
    TweenCallback callback = std::move(_cold[index].onComplete);
    callback();
}

void TweenEngine::FinishSequence(std::uint32_t index)
{
    // Also reached when a sequence is completed early: children not yet started then jump to their
    // last values, and callbacks not yet fired run now.
    const std::uint32_t generation = _hot[index].generation;
    // Items whose end fell on the sequence's last frame by rounding are finished here, in order.
    for (std::uint32_t e = _cold[index].firstEntry; e != None; e = _entries[e].next)
    {
        Entry& entry = _entries[e];
        if (entry.child != None)
        {
            const Hot& child = _hot[entry.child];
            if (child.generation == entry.childGeneration && child.phase == Phase::Live) Finish(entry.child);
        }
        else if (entry.callback && !entry.fired)
        {
            entry.fired = true;
            TweenCallback callback = std::move(entry.callback);
            callback();
        }
        // A child's or entry's callback may have killed this sequence, in which case its own
        // completion callback must not run.
        const Hot& self = _hot[index];
        if (self.generation != generation || self.phase != Phase::Live) return;
    }
    _hot[index].phase = Phase::Completed;
    TweenCallback callback = std::move(_cold[index].onComplete);
    callback();
}

// Only marks the slot as ended; the release waits for Update, since the slot may still be listed.
// Without `complete` the property stays where it is and no completion callback runs.
void TweenEngine::KillSlot(std::uint32_t index, bool complete)
{
    Hot& h = _hot[index];
    if (h.phase != Phase::Live) return;
    if (complete)
    {
        Finish(index);
        if (_hot[index].phase != Phase::Live) return;
    }
    _hot[index].phase = Phase::Killed;
    if (_hot[index].kind != Kind::Sequence) return;
    for (std::uint32_t e = _cold[index].firstEntry; e != None; e = _entries[e].next)
    {
        const Entry& entry = _entries[e];
        // Children are not in the active list, so the parent has to end them. The generation check
        // spares a newer tween that has taken over a child's slot.
        if (entry.child != None && _hot[entry.child].generation == entry.childGeneration)
            KillSlot(entry.child, false);
    }
}

int TweenEngine::Kill(const void* target, bool complete)
{
    if (!target) return 0;
    // Matches first, then kills: completion callbacks may start tweens on the same target.
    _scratch.clear();
    // Children inside sequences match as well, because the search covers the slots and not the
    // active list.
    for (std::uint32_t i = 0; i < _hot.size(); ++i)
        if (_hot[i].phase == Phase::Live && _cold[i].key == target)
            _scratch.push_back({i, _hot[i].generation});
    int killed = 0;
    for (std::size_t k = 0; k < _scratch.size(); ++k)
    {
        const Slot s = _scratch[k];
        // Completing an earlier match may have ended this one too, for example through its
        // sequence or a callback; it is then not counted.
        if (!FindLive(s.index, s.generation)) continue;
        KillSlot(s.index, complete);
        ++killed;
    }
    return killed;
}

// Every live slot is visited, so sequences need no walk through their children. Nothing is
// completed and no callback runs; the next Update releases the slots.
void TweenEngine::KillAll()
{
    for (std::uint32_t i = 0; i < _hot.size(); ++i)
        if (_hot[i].phase == Phase::Live) _hot[i].phase = Phase::Killed;
}

std::size_t TweenEngine::ActiveCount() const
{
    std::size_t n = 0;
    for (const Hot& h : _hot)
        n += h.phase == Phase::Live && !(h.flags & Nested);
    return n;
}

// Returns a slot and, for a sequence, its entries and children to their free lists. It recurses
// because children never reach Update's ended list themselves.
void TweenEngine::Release(std::uint32_t index)
{
    assert(index < _cold.size() && "released slots come from the active list or a sequence's entries");
    Cold& c = _cold[index];
    for (std::uint32_t e = c.firstEntry; e != None;)
    {
        assert(e < _entries.size() && "a sequence's entries are chained within the entry array");
        Entry& entry = _entries[e];
        // Read before the entry goes back to the pool, where it may be handed out again with a new
        // link.
        const std::uint32_t next = entry.next;
        if (entry.child != None && _hot[entry.child].generation == entry.childGeneration)
            Release(entry.child);
        // Destroys the captures now instead of holding them until the entry is reused.
        entry.callback.Reset();
        _freeEntries.push_back(e);
        e = next;
    }
    Hot& h = _hot[index];
    // Phase and generation stay, so IsComplete keeps answering until the slot is reused.
    if (h.phase == Phase::Live) h.phase = Phase::Killed;
    // The target and the liveness pointer are cleared with the token that backs them, so an idle
    // slot keeps nothing of the old owner.
    h.target = nullptr;
    h.liveness = nullptr;
    c.onComplete.Reset();
    c.getter.Reset();
    c.setter.Reset();
    c.livenessToken.reset();
    c.key = nullptr;
    c.parent = None;
    c.firstEntry = None;
    c.lastEntry = None;
    c.lastStart = 0.0f;
    // From here Acquire may hand the slot out again, with a higher generation.
    _freeSlots.push_back(index);
}

} // namespace Engine
