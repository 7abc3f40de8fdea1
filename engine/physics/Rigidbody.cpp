/*
 * Joins the body to the physics world of the current runtime on enable, and takes it out on
 * disable or on destruction if it is still registered then.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine
{
namespace
{
const auto registration = ComponentType<Rigidbody>("Rigidbody").Field("velocity", &Rigidbody::velocity);
} // namespace

Rigidbody::~Rigidbody()
{
    if (_world) _world->Unregister(*this);
}

void Rigidbody::OnEnable()
{
    Runtime::Current().Service<PhysicsWorld>().Register(*this);
}

void Rigidbody::OnDisable()
{
    if (_world) _world->Unregister(*this);
}
} // namespace Engine
