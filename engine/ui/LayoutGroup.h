#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/ui/Alignment.h"
#include "engine/ui/UiRect.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class RectTransform;

// Places the active children of its element that have a RectTransform (inactive children are left
// out and keep their place in nothing). Layout runs in the LayoutSystem's pass, at the start and the
// end of every frame, for groups whose inputs changed since their last layout: their own size, the
// settings, the set and order of laid-out children or (for groups that read them) the children's
// sizes. A child moved by other code keeps its new place until the next layout. Placed children get
// their anchors and pivot-relative position rewritten (anchors at the parent's top-left corner).
// Lengths are canvas units; the content starts at the top-left inside the padding, and what is left
// of the inner area is distributed by childAlignment.
class LayoutGroup : public Component
{
public:
    float paddingLeft = 0.0f;
    float paddingRight = 0.0f;
    float paddingTop = 0.0f;
    float paddingBottom = 0.0f;
    Alignment childAlignment = Alignment::UpperLeft;

    // Lays the children out now, whatever changed.
    void ApplyLayout();
    // Lays out at the next pass even if nothing seems changed.
    void SetDirty() { _dirty = true; }
    // The size the content and padding need, canvas units (what a ContentSizeFitter sizes to).
    Vector2 PreferredSize();
    // Runs the layout when its inputs changed or it was marked dirty; true when it ran.
    bool LayoutIfNeeded();

protected:
    struct Child
    {
        RectTransform* rect;
        Vector2 size; // current size, canvas units
    };

    // Content size (without padding) for `children`.
    virtual Vector2 ContentSize(const std::vector<Child>& children, Vector2 innerSize) const = 0;
    // Positions of the children's top-left corners relative to the content's top-left corner
    // (x right, y down) and the sizes to give them, into `out`.
    virtual void Arrange(const std::vector<Child>& children, Vector2 innerSize,
                         std::vector<UiRect>& out) const = 0;
    // Mixes the subclass's own settings into the change check.
    virtual std::uint64_t SettingsHash(std::uint64_t h) const = 0;
    // Whether children's own sizes matter to the arrangement (they are then part of the change check).
    virtual bool ReadsChildSizes() const = 0;

    static std::uint64_t Mix(std::uint64_t h, float v);
    static std::uint64_t Mix(std::uint64_t h, std::uint64_t v);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Gather(const UiRect& ownRect);
    std::uint64_t InputsHash(const UiRect& ownRect) const;

    std::vector<Child> _children; // reused between layouts
    std::vector<UiRect> _placed;
    std::uint64_t _lastHash = 0;
    bool _dirty = true;
};
} // namespace Engine
