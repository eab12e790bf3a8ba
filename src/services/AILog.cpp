/*
 * Defines the AI log category; debug messages stay off unless logging rules enable them.
 */
#include "services/AILog.h"

namespace korvel {

Q_LOGGING_CATEGORY(lcAi, "korvel.ai", QtInfoMsg)

} // namespace korvel
