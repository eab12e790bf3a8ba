#pragma once

#include <QLoggingCategory>

namespace korvel {

// The AI path's own log lines, each beginning "[AI] ". Prompts and tokens
// never go into it.
Q_DECLARE_LOGGING_CATEGORY(lcAi)

} // namespace korvel
