#pragma once

#include <string>

namespace Engine
{
class PaintList;
struct ScreenFit;

// Stands in for the GL interface painter while that one is not there: paints nothing.
class InterfacePainterStub
{
public:
    bool Init(const std::string& fontPath)
    {
        (void)fontPath;
        return true;
    }
    void Paint(const PaintList& list, const ScreenFit& fit, int outputWidth, int outputHeight)
    {
        (void)list;
        (void)fit;
        (void)outputWidth;
        (void)outputHeight;
    }
};
} // namespace Engine
