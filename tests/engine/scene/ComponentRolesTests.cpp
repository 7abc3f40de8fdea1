#include "engine/core/Runtime.h"
#include "engine/scene/ComponentRoles.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace
{
using namespace Engine;

template <int N> class Numbered : public Component
{
};

int classified = 0;

// Each type's answer is its own number, so a mixed-up slot shows.
std::uint32_t ClassifyByNumber(const Component& component)
{
    ++classified;
    std::uint32_t number = 0;
    [&]<int... I>(std::integer_sequence<int, I...>)
    {
        ((dynamic_cast<const Numbered<I>*>(&component) ? void(number = I + 1) : void()), ...);
    }
    (std::make_integer_sequence<int, 7>{});
    return number;
}

// A table of four slots asked about seven types: the first four are classified once and remembered,
// the rest are classified at every question, and every answer is the type's own.
TEST(ComponentRoles, TypesAreClassifiedOnceWhileTheTableHasRoomAndAnsweredRightBeyondIt)
{
    Runtime runtime;
    SceneObject& object = runtime.Scenes().CreateScene("S").CreateObject("Many");
    std::vector<Component*> components;
    [&]<int... I>(std::integer_sequence<int, I...>)
    {
        (components.push_back(&object.AddComponent<Numbered<I>>()), ...);
    }
    (std::make_integer_sequence<int, 7>{});

    ComponentRoles<4> table(ClassifyByNumber);
    classified = 0;
    for (int round = 0; round < 3; ++round)
        for (std::size_t i = 0; i < components.size(); ++i)
            EXPECT_EQ(table.Of(*components[i]), i + 1) << "type " << i << ", round " << round;
    EXPECT_EQ(classified, 4 + 3 * 3);
}
} // namespace
