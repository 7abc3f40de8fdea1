// Without a TrueType reader in the browser build, text is measured by the toolkit's estimate.
// The class keeps the desktop's fields, which this stand-in never reads.
#pragma clang diagnostic ignored "-Wunused-private-field"

#include "engine/log/Log.h"
#include "engine/ui/FontMetrics.h"

namespace Engine
{
FontMetrics::~FontMetrics() = default;

bool FontMetrics::LoadFont(const std::string& path)
{
    Log::Warning("Font " + path + " is not read in this build: text is measured by the estimate");
    return false;
}

float FontMetrics::Advance(char32_t /*codePoint*/) const
{
    return EstimateAdvance;
}

float FontMetrics::Kerning(char32_t /*left*/, char32_t /*right*/) const
{
    return 0.0f;
}

const FontMetrics& FontMetrics::Estimate()
{
    static const FontMetrics estimate;
    return estimate;
}
} // namespace Engine
