#pragma once

namespace Loomwork::Core
{
class LoomworkManager;

// A framework service: set up once per run by the framework manager, in hierarchy order. A service
// takes its static Instance here, not at creation.
class ISetup
{
public:
    virtual ~ISetup() = default;
    virtual void Setup(LoomworkManager& loomworkManager) = 0;
};

// A service that persists something: writes its changed values to the save store.
class ISave
{
public:
    virtual ~ISave() = default;
    virtual void Save() = 0;
};
} // namespace Loomwork::Core
