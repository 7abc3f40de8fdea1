#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Loomwork::UI
{
// A scene component that only registers itself as Instance on creation (the newest one wins).
class UIManager : public Engine::Component
{
public:
    // The newest instance; null once it is freed.
    static UIManager* Instance() { return s_instance.Get(); }

    int ExecutionOrder() const override { return -20; }

protected:
    void OnCreate() override { s_instance = this; }

private:
    static inline Engine::Ref<UIManager> s_instance;
};
} // namespace Loomwork::UI
