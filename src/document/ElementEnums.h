#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace korvel {

// The element vocabulary. Each case persists as its raw value; parsing is exact
// and case-sensitive, and anything else reads as nothing.

enum class ElementType { rectangle, diamond, ellipse, line, arrow, freedraw, text, image, frame, selection };
enum class FillStyle { solid, hachure, crossHatch, dots };
enum class StrokeStyle { solid, dashed, dotted };
enum class Arrowhead { triangle, bar, dot, circle };
enum class FontFamily { handDrawn = 1, normal = 2, monospace = 3, serif = 4 };
enum class TextAlign { left, center, right };

QString rawValue(ElementType value);
QString rawValue(FillStyle value);
QString rawValue(StrokeStyle value);
QString rawValue(Arrowhead value);
qint64 rawValue(FontFamily value);
QString rawValue(TextAlign value);

std::optional<ElementType> elementTypeFromRawValue(const QString& raw);
std::optional<FillStyle> fillStyleFromRawValue(const QString& raw);
std::optional<StrokeStyle> strokeStyleFromRawValue(const QString& raw);
std::optional<Arrowhead> arrowheadFromRawValue(const QString& raw);
std::optional<FontFamily> fontFamilyFromRawValue(qint64 raw);
std::optional<TextAlign> textAlignFromRawValue(const QString& raw);

// Every case in declaration order.
const QList<ElementType>& allElementTypes();
const QList<FillStyle>& allFillStyles();
const QList<StrokeStyle>& allStrokeStyles();
const QList<TextAlign>& allTextAligns();

} // namespace korvel
