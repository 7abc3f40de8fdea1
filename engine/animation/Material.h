#pragma once

#include "engine/animation/RecordCodec.h"
#include "engine/math/Color.h"

#include <string>
#include <tuple>

namespace Engine
{
// The look a Renderer draws with: a name (what a front end or a test shows) and a colour.
// A value: in files {"name": "EnemyDead", "color": [0.3, 0.3, 0.3, 1]}.
struct Material
{
    std::string name;
    Color color = Color::White();

    bool operator==(const Material&) const = default;
};

template <> struct RecordLayout<Material>
{
    static constexpr auto Fields()
    {
        return std::tuple{RecordMember("name", &Material::name), RecordMember("color", &Material::color)};
    }
};
} // namespace Engine
