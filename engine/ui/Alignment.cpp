/*
 * Gives each Alignment value its text name through a namespace-level table that is built during
 * static initialisation.
 */
#include "engine/ui/Alignment.h"

#include "engine/assets/EnumNames.h"

namespace Engine
{
namespace
{
// A new value needs a row here and a place in AlignmentFraction, which relies on the numeric
// order: MiddleRight is 5, so 5 % 3 = 2 gives x 1 and 5 / 3 = 1 gives y 0.5.
const EnumNames<Alignment> alignmentNames({{Alignment::UpperLeft, "UpperLeft"},
                                           {Alignment::UpperCenter, "UpperCenter"},
                                           {Alignment::UpperRight, "UpperRight"},
                                           {Alignment::MiddleLeft, "MiddleLeft"},
                                           {Alignment::MiddleCenter, "MiddleCenter"},
                                           {Alignment::MiddleRight, "MiddleRight"},
                                           {Alignment::LowerLeft, "LowerLeft"},
                                           {Alignment::LowerCenter, "LowerCenter"},
                                           {Alignment::LowerRight, "LowerRight"}});
}
} // namespace Engine
