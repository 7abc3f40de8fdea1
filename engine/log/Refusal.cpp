#include "engine/log/Refusal.h"

#include "engine/log/Log.h"

#include <string>

namespace Engine
{
void Refuse(std::string_view operation, std::string_view reason, std::string_view instead)
{
    std::string line;
    line.reserve(operation.size() + reason.size() + instead.size() + 12);
    line.append(operation).append(" refused: ").append(reason);
    if (!instead.empty()) line.append("; ").append(instead);
    Log::Warning(line);
}
} // namespace Engine
