#pragma once

namespace Kestrune::Core
{
// Something a tap can click (a game button, the purchase pad). Implemented by components only.
class IClickable
{
public:
    virtual ~IClickable() = default;
    // Whether a tap may click it now.
    virtual bool CanClick() = 0;
    // Performs the tap.
    virtual void Click() = 0;
};
} // namespace Kestrune::Core
