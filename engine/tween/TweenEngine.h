#pragma once

#include "engine/core/EngineObject.h"
#include "engine/tween/SmallFunction.h"
#include "engine/tween/TweenChannel.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenSequence.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine
{
class Runtime;

// Runs every tween of a runtime: a pool of slots reused through generations, advanced once a frame.
// Made by Runtime::Service<TweenEngine>(), it advances in the runtime's LateFrame phase, after the
// components' per-frame calls and the routines, with the clock's scaled and unscaled delta. Made
// with no runtime, it advances only when Update is called (tests, benchmarks).
//
// Within one update tweens advance in the order they were started, so of two tweens on the same
// property the later one writes last. Completion callbacks run inside the update; from there it is
// safe to start and kill tweens. Tweens started during an update first advance in the next one;
// tweens started outside it advance in the next update by that frame's full delta.
// A tween's start value is read when its delay is over. A tween whose owner object was freed is
// killed silently at its next update (no callback).
//
// Warm (after the pool has grown to the largest number of tweens alive at once), starting, running
// and completing a tween allocates nothing.
class TweenEngine
{
public:
    using FloatGetter = SmallFunction<float()>;
    using FloatSetter = SmallFunction<void(float)>;

    TweenEngine();
    explicit TweenEngine(Runtime& runtime);
    ~TweenEngine();
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    // Tweens `value` to `to` over `duration` seconds. Without an owner the caller keeps the float
    // alive until the tween ends or is killed; with one, the tween dies with the owner.
    TweenHandle Float(float& value, float to, float duration, const EngineObject* owner = nullptr);
    // A float read and written through callables (getter read once, when the tween starts).
    // Kill(target) finds it only after SetTarget.
    TweenHandle Float(FloatGetter getter, FloatSetter setter, float to, float duration,
                      const EngineObject* owner = nullptr);
    // Tweens a property of `target` described by `channel` to `to` (caller's form). `owner` is the
    // object whose end kills the tween (usually the target itself); the kill target is `target`.
    TweenHandle To(const TweenChannel& channel, void* target, const EngineObject* owner, const TweenValue& to,
                   float duration);
    // A decaying oscillation around the property's value at the start: out towards start + `amount`,
    // `vibrato` swings per second, back past the start by `elasticity` (0 to 1) of each swing, ending
    // exactly at the start value. Ease, From and Relative do not apply to punches.
    TweenHandle Punch(const TweenChannel& channel, void* target, const EngineObject* owner,
                      const TweenValue& amount, float duration, int vibrato = 10, float elasticity = 1.0f);
    // A new empty sequence, scaled time.
    TweenSequence Sequence();

    // Kills every running tween whose kill target is `target` (see TweenHandle::SetTarget), also
    // inside sequences. Returns how many were killed.
    int Kill(const void* target, bool complete = false);
    // Kills every tween without completing it.
    void KillAll();

    // Advances every tween by `deltaTime` scaled or `unscaledDeltaTime` real seconds.
    void Update(float deltaTime, float unscaledDeltaTime);

    // Tweens and sequences running at the top level (the ones inside sequences not counted).
    std::size_t ActiveCount() const;
    // Slots in the pool; the pool never shrinks.
    std::size_t Capacity() const { return _hot.size(); }
    // Grows the pool to `slots` at once, so the first frames do not allocate.
    void Reserve(std::size_t slots);

private:
    friend class TweenHandle;
    friend class TweenSequence;

    static constexpr std::uint32_t None = 0xffffffffu;

    enum class Kind : std::uint8_t
    {
        FloatRef,
        Accessor,
        Channel,
        Sequence,
    };
    enum class Phase : std::uint8_t
    {
        Free,
        Live,
        Completed,
        Killed,
    };
    enum Flag : std::uint8_t
    {
        Started = 1,     // start and end values are known
        Unscaled = 2,    // runs on real time
        Relative = 4,    // end is an offset from the start
        FromSet = 8,     // start value given by SetFrom
        PunchShape = 16, // decaying oscillation around the start
        Nested = 32,     // inside a sequence, which drives it
        Updated = 64,    // had an update: timing is fixed
        Yoyo = 128,      // alternate loop directions
    };

    // What the update reads every frame, kept small and together.
    struct Hot
    {
        void* target = nullptr;             // float* for FloatRef, the object for Channel
        const Liveness* liveness = nullptr; // the owner's; null when there is none
        const TweenChannel* channel = nullptr;
        TweenValue start;
        TweenValue end;       // caller's form until the tween starts, stored form after
        float elapsed = 0.0f; // seconds since it began, delay included
        float delay = 0.0f;
        float duration = 0.0f;  // one loop; for a sequence, its timeline
        std::int32_t loops = 1; // -1: forever
        std::uint32_t generation = 0;
        Kind kind = Kind::FloatRef;
        Phase phase = Phase::Free;
        std::uint8_t flags = 0;
        Ease ease = Easing::Default;
    };
    // What is touched only at start, completion and by kills.
    struct Cold
    {
        TweenCallback onComplete;
        FloatGetter getter;
        FloatSetter setter;
        std::shared_ptr<const Liveness> livenessToken; // keeps Hot::liveness valid
        const void* key = nullptr;
        std::uint32_t parent = None;
        std::uint32_t firstEntry = None; // sequence items, a list in the entry pool
        std::uint32_t lastEntry = None;
        float lastStart = 0.0f;  // sequence: where Join puts the next item
        float halfWaves = 1.0f;  // punch
        float elasticity = 1.0f; // punch
    };
    // One item of a sequence's timeline.
    struct Entry
    {
        std::uint32_t next = None;
        std::uint32_t child = None; // None: a callback or an interval
        std::uint32_t childGeneration = 0;
        float start = 0.0f;
        bool fired = false;
        TweenCallback callback;
    };
    struct Slot
    {
        std::uint32_t index;
        std::uint32_t generation;
    };

    static TweenEngine* FromSerial(std::uint32_t serial);

    Slot Acquire(Kind kind, float duration, const EngineObject* owner);
    TweenHandle MakeHandle(Slot s) const { return TweenHandle(_serial, s.index, s.generation); }
    // The slot of a handle that is still live; null otherwise.
    Hot* Find(std::uint32_t index, std::uint32_t generation);
    const Hot* Find(std::uint32_t index, std::uint32_t generation) const;
    Hot* FindLive(std::uint32_t index, std::uint32_t generation);

    // Moves a slot to `elapsed` seconds since it began (delay included).
    void Step(std::uint32_t index, float elapsed);
    void StepTween(std::uint32_t index, float local);
    void StepSequence(std::uint32_t index, float local);
    void Begin(std::uint32_t index);
    void Finish(std::uint32_t index);
    void FinishSequence(std::uint32_t index);
    void KillSlot(std::uint32_t index, bool complete);
    void Release(std::uint32_t index);

    TweenValue Read(std::uint32_t index);
    void Write(std::uint32_t index, const TweenValue& value);
    TweenValue Encode(const Hot& h, const TweenValue& callerValue) const;
    TweenValue Offset(const Hot& h, const TweenValue& start, const TweenValue& amount) const;
    TweenValue ValueAt(std::uint32_t index, float local);
    bool OwnerGone(const Hot& h) const { return h.liveness && !h.liveness->alive; }
    bool IsAncestor(std::uint32_t maybeAncestor, std::uint32_t index) const;

    // Handle and sequence operations, checked and logged here.
    void SetCompletion(std::uint32_t index, std::uint32_t generation, TweenCallback callback);
    void SetDelay(std::uint32_t index, std::uint32_t generation, float seconds);
    void SetEase(std::uint32_t index, std::uint32_t generation, Ease ease);
    void SetFrom(std::uint32_t index, std::uint32_t generation, const TweenValue& value);
    void SetRelative(std::uint32_t index, std::uint32_t generation, bool relative);
    void SetUnscaled(std::uint32_t index, std::uint32_t generation, bool unscaled);
    void SetLoops(std::uint32_t index, std::uint32_t generation, int loops, LoopType type);
    void SetKey(std::uint32_t index, std::uint32_t generation, const void* key);
    float RunLength(std::uint32_t index, std::uint32_t generation) const;
    void AddToSequence(std::uint32_t sequence, std::uint32_t generation, const TweenHandle& child, bool join);
    void AddCallback(std::uint32_t sequence, std::uint32_t generation, TweenCallback callback);
    void AddInterval(std::uint32_t sequence, std::uint32_t generation, float seconds);
    Hot* FindBuildableSequence(std::uint32_t sequence, std::uint32_t generation, const char* operation);
    std::uint32_t AddEntry(std::uint32_t sequence, float start);

    Runtime* _runtime = nullptr;
    std::uint64_t _hook = 0;
    std::uint32_t _serial = 0;
    std::vector<Hot> _hot;
    std::vector<Cold> _cold;
    std::vector<std::uint32_t> _freeSlots;
    std::vector<std::uint32_t> _active;  // top-level slots in start order
    std::vector<std::uint32_t> _pending; // started during the update
    std::vector<std::uint32_t> _ended;   // released at the end of the update
    std::vector<Entry> _entries;
    std::vector<std::uint32_t> _freeEntries;
    std::vector<Slot> _scratch; // Kill(target) matches
    bool _updating = false;
};
} // namespace Engine
