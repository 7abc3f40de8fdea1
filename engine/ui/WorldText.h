#pragma once

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/ui/Alignment.h"

#include <string>

namespace Engine
{
class Transform;

// A text label placed in the world (floating numbers, labels on pieces): drawn at its object's world
// position, turned to face the camera, sized in world units.
class WorldText : public Component
{
public:
    // UTF-8; lines break at '\n' only.
    std::string text;
    int fontSize = 32;
    // World units per font unit: an em is fontSize x characterSize x the object's scale high.
    float characterSize = 0.01f;
    Color color = Color::White();
    Alignment alignment = Alignment::MiddleCenter;

    Vector3 WorldPosition() const;
    // Height of one em in world units, the object's scale included.
    float WorldEmHeight() const;
    // The rotation to draw with so that the text faces a camera at `camera`: the camera's own
    // rotation, so the text lies parallel to the image plane and reads upright.
    static Quaternion FacingRotation(const Transform& camera);
};
} // namespace Engine
