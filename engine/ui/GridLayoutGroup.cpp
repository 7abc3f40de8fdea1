/*
 * Works out a grid of equal cells for the layout base class, which supplies the inner size and
 * moves the result into place. The column count comes first, and both the content size and the
 * cell positions derive from it, so the two agree as long as they get the same child count and
 * inner width. Children's own sizes are never read here.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/assets/EnumNames.h"
#include "engine/assets/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
namespace
{
const EnumNames<GridLayoutGroup::Constraint>
    constraintNames({{GridLayoutGroup::Constraint::Flexible, "Flexible"},
                     {GridLayoutGroup::Constraint::FixedColumnCount, "FixedColumnCount"},
                     {GridLayoutGroup::Constraint::FixedRowCount, "FixedRowCount"}});

// The inherited members spell out their type because &GridLayoutGroup::paddingLeft is a pointer to
// a member of LayoutGroup, not of this class.
const auto registration = ComponentType<GridLayoutGroup>("GridLayoutGroup")
                              .Field<float>("paddingLeft", &GridLayoutGroup::paddingLeft)
                              .Field<float>("paddingRight", &GridLayoutGroup::paddingRight)
                              .Field<float>("paddingTop", &GridLayoutGroup::paddingTop)
                              .Field<float>("paddingBottom", &GridLayoutGroup::paddingBottom)
                              .Field<Alignment>("childAlignment", &GridLayoutGroup::childAlignment)
                              .Field("cellSize", &GridLayoutGroup::cellSize)
                              .Field("spacing", &GridLayoutGroup::spacing)
                              .Field("constraint", &GridLayoutGroup::constraint)
                              .Field("constraintCount", &GridLayoutGroup::constraintCount);
} // namespace

int GridLayoutGroup::ColumnCount(int childCount, float innerWidth) const
{
    const int most = std::max(childCount, 1);
    const int count = std::max(constraintCount, 1);
    switch (constraint)
    {
    case Constraint::FixedColumnCount:
        return count;
    case Constraint::FixedRowCount:
        // Rounds up: 7 children in 3 rows give (7 + 2) / 3 = 3 columns. The count is a ceiling on
        // rows, as 4 children in 3 rows get 2 columns and fill only 2.
        return std::max(1, (childCount + count - 1) / count);
    case Constraint::Flexible:
    default:
        break;
    }
    const float step = cellSize.x + spacing.x;
    // Cells that do not advance (spacing cancels the width) would all fit, so they share one row.
    // The negated test also catches NaN and keeps the division below from dividing by zero.
    if (!(step > 0.0f)) return most;
    // The last column has no spacing after it, so one spacing is added to the width: 320 wide with
    // cells of 100 and spacing 10 gives 330 / 110 = 3.
    const double fit = std::floor((static_cast<double>(innerWidth) + spacing.x) / step);
    if (!(fit >= 1.0)) return 1;
    // Compared as a double before the cast, since converting a value too large for int is
    // undefined.
    return fit >= most ? most : static_cast<int>(fit);
}

Vector2 GridLayoutGroup::ContentSize(const std::vector<Child>& children, Vector2 innerSize) const
{
    const int n = static_cast<int>(children.size());
    if (n == 0) return {0.0f, 0.0f};
    const int columns = ColumnCount(n, innerSize.x);
    // A fixed column count may exceed the children; only occupied columns count towards the width,
    // so alignment works on what is there.
    const int used = std::min(columns, n);
    const int rows = (n + columns - 1) / columns;
    return {static_cast<float>(used) * cellSize.x + static_cast<float>(used - 1) * spacing.x,
            static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y};
}

void GridLayoutGroup::Arrange(const std::vector<Child>& children, Vector2 innerSize,
                              std::vector<UiRect>& out) const
{
    out.clear();
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    const int columns = ColumnCount(n, innerSize.x);
    for (int i = 0; i < n; ++i)
    {
        // Child 4 in 3 columns lands in column 1, row 1.
        const auto column = static_cast<float>(i % columns);
        const auto row = static_cast<float>(i / columns);
        out.push_back(
            {column * (cellSize.x + spacing.x), row * (cellSize.y + spacing.y), cellSize.x, cellSize.y});
    }
}

std::uint64_t GridLayoutGroup::SettingsHash(std::uint64_t h) const
{
    h = Mix(h, cellSize.x);
    h = Mix(h, cellSize.y);
    h = Mix(h, spacing.x);
    h = Mix(h, spacing.y);
    h = Mix(h, static_cast<std::uint64_t>(constraint));
    // The casts select the integer overload; a plain int would be ambiguous between it and the
    // float one.
    return Mix(h, static_cast<std::uint64_t>(static_cast<std::uint32_t>(constraintCount)));
}
} // namespace Engine
