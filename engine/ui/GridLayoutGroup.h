#pragma once

#include "engine/ui/LayoutGroup.h"

#include <cstdint>

namespace Engine
{
// Places the children in cells of one size, row by row from the top-left, in child order; each child
// is resized to the cell. The number of columns is as many as fit the inner width (Flexible; at
// least one), constraintCount (FixedColumnCount), or what constraintCount rows need
// (FixedRowCount). childAlignment places the block of used cells inside the padding.
class GridLayoutGroup : public LayoutGroup
{
public:
    enum class Constraint : std::int32_t
    {
        Flexible,
        FixedColumnCount,
        FixedRowCount
    };

    Vector2 cellSize{100.0f, 100.0f};
    // Between columns (x) and rows (y), canvas units.
    Vector2 spacing;
    Constraint constraint = Constraint::Flexible;
    // Columns or rows for the fixed constraints; values below 1 count as 1.
    int constraintCount = 2;

    // Columns used for `childCount` children in an inner area `innerWidth` wide (at least 1).
    int ColumnCount(int childCount, float innerWidth) const;

protected:
    Vector2 ContentSize(const std::vector<Child>& children, Vector2 innerSize) const override;
    void Arrange(const std::vector<Child>& children, Vector2 innerSize,
                 std::vector<UiRect>& out) const override;
    std::uint64_t SettingsHash(std::uint64_t h) const override;
    bool ReadsChildSizes() const override { return false; }
};
} // namespace Engine
