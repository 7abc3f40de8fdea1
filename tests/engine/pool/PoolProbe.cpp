/*
 * A static initializer registers the probe component under the name "PoolProbe".
 */
#include "tests/engine/pool/PoolProbe.h"

#include "engine/assets/TypeRegistry.h"

static const auto registration = Engine::ComponentType<Testing::PoolProbe>("PoolProbe");
