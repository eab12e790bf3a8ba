/*
 * Maps tools to their stored text and back through one table, which also supplies the ordered
 * list, so the three functions share a single source.
 */
#include "editor/ToolType.h"

#include <array>
#include <utility>

namespace korvel {

namespace {

// The count is fixed by hand: an extra row fails to compile, while a missing one leaves an entry
// with a null text.
constexpr std::array<std::pair<ToolType, const char*>, 12> kTools{{
    {ToolType::lock, "lock"},
    {ToolType::hand, "hand"},
    {ToolType::select, "select"},
    {ToolType::rectangle, "rectangle"},
    {ToolType::diamond, "diamond"},
    {ToolType::ellipse, "ellipse"},
    {ToolType::arrow, "arrow"},
    {ToolType::line, "line"},
    {ToolType::freedraw, "freedraw"},
    {ToolType::text, "text"},
    {ToolType::image, "image"},
    {ToolType::eraser, "eraser"},
}};

} // namespace

QString rawValue(ToolType tool)
{
    for (const auto& [value, raw] : kTools)
        if (value == tool)
            return QString::fromLatin1(raw);
    return {};
}

std::optional<ToolType> toolTypeFromRawValue(const QString& raw)
{
    for (const auto& [value, text] : kTools)
        if (raw == QLatin1String(text))
            return value;
    return std::nullopt;
}

const QList<ToolType>& allToolTypes()
{
    // Built once, on the first call; callers share this list by reference.
    static const QList<ToolType> tools = [] {
        QList<ToolType> list;
        for (const auto& entry : kTools)
            list.append(entry.first);
        return list;
    }();
    return tools;
}

} // namespace korvel
