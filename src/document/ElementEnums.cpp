/*
 * Converts enumeration values to the raw texts or numbers used in documents, and back. For all but
 * the font family, one constant table per enumeration serves both directions, so writing and
 * reading cannot drift apart. The same tables supply the lists of all cases, in table order.
 */
#include "document/ElementEnums.h"

#include <array>
#include <utility>

namespace korvel {

namespace {

// N has to equal the number of entries. A smaller N does not compile, but a larger one adds
// zero-filled entries with a null text.
template <typename Enum, std::size_t N>
using RawTable = std::array<std::pair<Enum, const char*>, N>;

// A new enumerator needs an entry here to be written, read and listed. The order of the entries is
// the order that allElementTypes returns.
constexpr RawTable<ElementType, 10> kElementTypes{{
    {ElementType::rectangle, "rectangle"},
    {ElementType::diamond, "diamond"},
    {ElementType::ellipse, "ellipse"},
    {ElementType::line, "line"},
    {ElementType::arrow, "arrow"},
    {ElementType::freedraw, "freedraw"},
    {ElementType::text, "text"},
    {ElementType::image, "image"},
    {ElementType::frame, "frame"},
    {ElementType::selection, "selection"},
}};
constexpr RawTable<FillStyle, 4> kFillStyles{{
    {FillStyle::solid, "solid"},
    {FillStyle::hachure, "hachure"},
    {FillStyle::crossHatch, "cross-hatch"},
    {FillStyle::dots, "dots"},
}};
constexpr RawTable<StrokeStyle, 3> kStrokeStyles{{
    {StrokeStyle::solid, "solid"},
    {StrokeStyle::dashed, "dashed"},
    {StrokeStyle::dotted, "dotted"},
}};
constexpr RawTable<Arrowhead, 4> kArrowheads{{
    {Arrowhead::triangle, "triangle"},
    {Arrowhead::bar, "bar"},
    {Arrowhead::dot, "dot"},
    {Arrowhead::circle, "circle"},
}};
constexpr RawTable<TextAlign, 3> kTextAligns{{
    {TextAlign::left, "left"},
    {TextAlign::center, "center"},
    {TextAlign::right, "right"},
}};

// Searches from the front, which is cheap for tables of at most ten entries. A value without an
// entry gives a null QString.
template <typename Enum, std::size_t N>
QString rawOf(const RawTable<Enum, N>& table, Enum value)
{
    for (const auto& [e, raw] : table)
        if (e == value)
            return QString::fromLatin1(raw);
    return {};
}

// The match is exact and case-sensitive: "dots" is found, "Dots" gives nothing, which makes
// DocumentReader fail the read.
template <typename Enum, std::size_t N>
std::optional<Enum> parse(const RawTable<Enum, N>& table, const QString& raw)
{
    for (const auto& [e, text] : table)
        if (raw == QLatin1String(text))
            return e;
    return std::nullopt;
}

template <typename Enum, std::size_t N>
QList<Enum> casesOf(const RawTable<Enum, N>& table)
{
    QList<Enum> cases;
    for (const auto& entry : table)
        cases.append(entry.first);
    return cases;
}

} // namespace

QString rawValue(ElementType value) { return rawOf(kElementTypes, value); }
QString rawValue(FillStyle value) { return rawOf(kFillStyles, value); }
QString rawValue(StrokeStyle value) { return rawOf(kStrokeStyles, value); }
QString rawValue(Arrowhead value) { return rawOf(kArrowheads, value); }
// Needs no table, since the enumerator's own number is the raw value.
qint64 rawValue(FontFamily value) { return qint64(value); }
QString rawValue(TextAlign value) { return rawOf(kTextAligns, value); }

std::optional<ElementType> elementTypeFromRawValue(const QString& raw) { return parse(kElementTypes, raw); }
std::optional<FillStyle> fillStyleFromRawValue(const QString& raw) { return parse(kFillStyles, raw); }
std::optional<StrokeStyle> strokeStyleFromRawValue(const QString& raw) { return parse(kStrokeStyles, raw); }
std::optional<Arrowhead> arrowheadFromRawValue(const QString& raw) { return parse(kArrowheads, raw); }
std::optional<TextAlign> textAlignFromRawValue(const QString& raw) { return parse(kTextAligns, raw); }

std::optional<FontFamily> fontFamilyFromRawValue(qint64 raw)
{
    // Checked before the cast, which would accept any number: 1 to 4 pass, 0 and 5 give nothing.
    // The bounds must follow the enumeration if it grows.
    if (raw < 1 || raw > 4)
        return std::nullopt;
    return FontFamily(raw);
}

const QList<ElementType>& allElementTypes()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. C++ makes this initialisation happen once even when threads call together; the
    // functions below work alike.
    static const QList<ElementType> cases = casesOf(kElementTypes);
    return cases;
}
const QList<FillStyle>& allFillStyles()
{
    static const QList<FillStyle> cases = casesOf(kFillStyles);
    return cases;
}
const QList<StrokeStyle>& allStrokeStyles()
{
    static const QList<StrokeStyle> cases = casesOf(kStrokeStyles);
    return cases;
}
const QList<TextAlign>& allTextAligns()
{
    static const QList<TextAlign> cases = casesOf(kTextAligns);
    return cases;
}

} // namespace korvel
