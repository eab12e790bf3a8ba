#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace korvel {

// The editor's tools, in toolbar order. Each persists and compares as its raw
// value, which equals the case name.
enum class ToolType { lock, hand, select, rectangle, diamond, ellipse, arrow, line, freedraw, text, image, eraser };

QString rawValue(ToolType tool);
// Exact and case-sensitive: any other text gives nothing.
std::optional<ToolType> toolTypeFromRawValue(const QString& raw);
// Every tool in declaration order.
const QList<ToolType>& allToolTypes();

} // namespace korvel
