/*
 * Pairs the notification icon kinds Idle and Warning with the text names that stand for them in
 * icon records.
 */
#include "ui/popups/NotificationIcon.h"

#include "engine/assets/EnumNames.h"

namespace Loomwork::Modules::NotificationSystem
{
namespace
{
const Engine::EnumNames<NotificationIconType> iconTypeNames({{NotificationIconType::Idle, "Idle"},
                                                             {NotificationIconType::Warning, "Warning"}});
} // namespace
} // namespace Loomwork::Modules::NotificationSystem
