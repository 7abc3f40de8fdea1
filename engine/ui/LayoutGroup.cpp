/*
 * Turns the sizes and positions a subclass computes into anchors and offsets on the children's
 * rectangles. A pass gathers the eligible children, hashes the inputs and, if the hash differs or
 * the group is dirty, measures, arranges and writes the result back. The gathered list is shared
 * state that measuring, hashing and placing all read, so gathering has to come first. Enabling and
 * disabling add the group to the LayoutSystem and take it out.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/Compat.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/LayoutSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiKinds.h"
#include "engine/ui/UiSpace.h"

namespace Engine
{
std::uint64_t LayoutGroup::Mix(std::uint64_t h, std::uint64_t v)
{
    // One multiply per value: a change check, not a cryptographic hash.
    h = (h ^ v) * 0x9E3779B97F4A7C15ull;
    // Multiplication carries changes only towards higher bits; the shift brings them back down to
    // the low ones.
    return h ^ (h >> 29);
}

std::uint64_t LayoutGroup::Mix(std::uint64_t h, float v)
{
    // Hashes the bit pattern, so a NaN that stays the same does not count as a change, while 0 and
    // -0 do differ.
    return Mix(h, static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(v)));
}

void LayoutGroup::Gather(const UiRect& ownRect)
{
    _children.clear();
    for (const auto& child : Owner().Children())
    {
        if (!child->ActiveSelf() || child->IsDestroyRequested()) continue;
        if (RectTransform* rect = UiKinds::Find<RectTransform>(*child))
            _children.push_back({rect, rect->LocalRect(ownRect).Size()});
    }
}

std::uint64_t LayoutGroup::InputsHash(const UiRect& ownRect) const
{
    std::uint64_t h = 14695981039346656037ull;
    h = Mix(h, ownRect.width);
    h = Mix(h, ownRect.height);
    h = Mix(h, paddingLeft);
    h = Mix(h, paddingRight);
    h = Mix(h, paddingTop);
    h = Mix(h, paddingBottom);
    h = Mix(h, static_cast<std::uint64_t>(childAlignment));
    h = SettingsHash(h);
    const bool sizes = ReadsChildSizes();
    for (const Child& c : _children)
    {
        // The address stands for the child's identity, and mixing in sequence makes a reorder
        // change the hash. The pivot is included because the written position depends on it.
        h = Mix(h, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(c.rect)));
        h = Mix(h, c.rect->pivot.x);
        h = Mix(h, c.rect->pivot.y);
        if (sizes)
        {
            h = Mix(h, c.size.x);
            h = Mix(h, c.size.y);
        }
    }
    return h;
}

void LayoutGroup::ApplyLayout()
{
    const UiRect own = UiSpace::Of(Owner()).rect;
    Gather(own);
    const Vector2 inner{own.width - paddingLeft - paddingRight, own.height - paddingTop - paddingBottom};
    const Vector2 content = ContentSize(_children, inner);
    Arrange(_children, inner, _placed);

    const Vector2 align = AlignmentFraction(childAlignment);
    // With 300 inner, 200 content and fraction 0.5 the block moves 50 right. Content larger than
    // the inner area makes the difference negative, so it sticks out by the same shares.
    const float left = paddingLeft + (inner.x - content.x) * align.x;
    const float top = paddingTop + (inner.y - content.y) * (1.0f - align.y);
    // Guards against a subclass returning fewer or more rectangles than there are children.
    const std::size_t n = std::min(_children.size(), _placed.size());
    for (std::size_t i = 0; i < n; ++i)
    {
        RectTransform& rect = *_children[i].rect;
        const UiRect& p = _placed[i];
        // Parent-relative coordinates, y up from the parent's bottom edge; anchors at its top-left.
        const float x = left + p.x;
        // In a parent 200 high, a child 50 high at 10 from the top has its bottom at 140; with
        // pivot y 0.5 its anchored y is 140 + 25 - 200 = -35.
        const float bottom = own.height - (top + p.y) - p.height;
        rect.anchorMin = {0.0f, 1.0f};
        rect.anchorMax = {0.0f, 1.0f};
        rect.sizeDelta = {p.width, p.height};
        rect.anchoredPosition = {x + rect.pivot.x * p.width, bottom + rect.pivot.y * p.height - own.height};
        // The hash below must see the sizes just written, or a group that reads child sizes would
        // find a change at the next pass and lay out again.
        _children[i].size = {p.width, p.height};
    }
    _lastHash = InputsHash(own);
    _dirty = false;
}

Vector2 LayoutGroup::PreferredSize()
{
    // Refills the shared child list but leaves the hash and dirty flag alone, so asking for the
    // size does not suppress a pending layout.
    const UiRect own = UiSpace::Of(Owner()).rect;
    Gather(own);
    const Vector2 inner{own.width - paddingLeft - paddingRight, own.height - paddingTop - paddingBottom};
    const Vector2 content = ContentSize(_children, inner);
    return {content.x + paddingLeft + paddingRight, content.y + paddingTop + paddingBottom};
}

bool LayoutGroup::LayoutIfNeeded()
{
    const UiRect own = UiSpace::Of(Owner()).rect;
    Gather(own);
    if (!_dirty && InputsHash(own) == _lastHash) return false;
    ApplyLayout();
    return true;
}

void LayoutGroup::OnEnable()
{
    // Inputs may match the old hash although children were moved while the group was disabled, so
    // a layout is forced.
    _dirty = true;
    Runtime::Current().Service<LayoutSystem>().Add(*this);
}

void LayoutGroup::OnDisable()
{
    // With no current runtime or no LayoutSystem there is nothing to leave.
    if (!Runtime::HasCurrent()) return;
    if (auto* layout = Runtime::Current().TryService<LayoutSystem>()) layout->Remove(*this);
}
} // namespace Engine
