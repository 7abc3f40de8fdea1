#pragma once

#include "engine/ui/LayoutGroup.h"

namespace Engine
{
// Places the children in a row from left to right, in child order, `spacing` apart, each keeping its
// size; childAlignment places the row inside the padding and each child vertically in the row.
class HorizontalLayoutGroup : public LayoutGroup
{
public:
    // Canvas units between neighbours (may be negative to overlap).
    float spacing = 0.0f;

protected:
    Vector2 ContentSize(const std::vector<Child>& children, Vector2 innerSize) const override;
    void Arrange(const std::vector<Child>& children, Vector2 innerSize,
                 std::vector<UiRect>& out) const override;
    std::uint64_t SettingsHash(std::uint64_t h) const override;
    bool ReadsChildSizes() const override { return true; }
};
} // namespace Engine
