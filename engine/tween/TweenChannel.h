#pragma once

#include "engine/tween/TweenValue.h"

namespace Engine
{
// One property that tweens can drive, as a table of plain functions over an untyped target: the
// way other engine code adds a tween kind (a canvas group's alpha, a rectangle's size...) without
// touching the tween library. Define one as a static constant; the tween keeps a pointer to it.
//
// Values come in two forms: the caller's (what To, SetFrom, relative amounts and punches are given
// in, for example Euler degrees) and the stored form (what Read returns and Write takes, for
// example a quaternion). For most properties the two are the same and Encode is left empty.
struct TweenChannel
{
    using ReadFn = TweenValue (*)(const void* target);
    using WriteFn = void (*)(void* target, const TweenValue& value);
    using EncodeFn = TweenValue (*)(const TweenValue& callerValue);
    using OffsetFn = TweenValue (*)(const TweenValue& start, const TweenValue& callerAmount);
    using MixFn = TweenValue (*)(const TweenValue& from, const TweenValue& to, float t);

    // Shown in log lines, for example "Transform.localPosition.y".
    const char* name = "";
    // Reads the current value of the property (stored form).
    ReadFn read = nullptr;
    // Writes the property (stored form).
    WriteFn write = nullptr;
    // Caller's form to stored form; null: they are the same.
    EncodeFn encode = nullptr;
    // The value `callerAmount` away from `start` (relative tweens and punches); null: component-wise sum.
    OffsetFn offset = nullptr;
    // The value at eased progress t, which may leave [0, 1] with Back and Elastic; null: component-wise lerp.
    MixFn mix = nullptr;
};
} // namespace Engine
