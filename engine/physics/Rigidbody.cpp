#include "engine/physics/Rigidbody.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine
{
namespace
{
#if __has_include("engine/assets/LoadContext.h")
const auto registration = ComponentType<Rigidbody>("Rigidbody").Field("velocity", &Rigidbody::velocity);
#else
// The velocity field needs the scene-file codecs; until they are in the tree the type has no fields.
const auto registration = ComponentType<Rigidbody>("Rigidbody");
#endif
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
