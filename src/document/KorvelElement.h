#pragma once

#include "document/AnyCodableValue.h"
#include "document/ElementEnums.h"
#include "document/ElementRecords.h"

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>

namespace korvel {

// One drawing element. Fields up to `fileId` are persisted; `isPreview` and
// `isSelected` live only in memory.
struct KorvelElement {
    QString id;
    ElementType type = ElementType::rectangle;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double angle = 0;
    QString strokeColor = QStringLiteral("#1e1e1e");
    QString backgroundColor = QStringLiteral("transparent");
    FillStyle fillStyle = FillStyle::solid;
    double strokeWidth = 2;
    StrokeStyle strokeStyle = StrokeStyle::solid;
    qint64 roughness = 1;
    double roundness = 0;
    double opacity = 1;
    qint64 seed = 1;
    qint64 version = 1;
    qint64 versionNonce = 1;
    QStringList groupIds;
    std::optional<QString> frameId;
    std::optional<QList<BoundElement>> boundElements;
    bool isDeleted = false;
    bool locked = false;
    std::optional<QString> link;
    std::optional<AnyCodableDictionary> customData;
    std::optional<LinearElementData> linearData;
    std::optional<TextElementData> textData;
    std::optional<FreeDrawData> freeDrawData;
    std::optional<Arrowhead> startArrowhead;
    std::optional<Arrowhead> endArrowhead;
    std::optional<ElementBinding> startBinding;
    std::optional<ElementBinding> endBinding;
    std::optional<QString> fileId;
    bool isPreview = false;
    bool isSelected = false;

    // A new element of the given kind with the standard values, a new id and
    // fresh seed and nonce.
    static KorvelElement make(ElementType type, double x, double y, double width, double height);

    static KorvelElement newRectangle(QPointF at, QSizeF size);
    static KorvelElement newEllipse(QPointF at, QSizeF size);
    static KorvelElement newDiamond(QPointF at, QSizeF size);
    static KorvelElement newText(QPointF at, const QString& text);
    static KorvelElement newArrow(QPointF from, QPointF to);
    static KorvelElement newLine(const QList<QPointF>& points);

    friend bool operator==(const KorvelElement& a, const KorvelElement& b);
};

} // namespace korvel

// Every member is a value or an implicitly shared handle, so lists of
// elements grow and shrink by moving bytes, never by copying each record.
Q_DECLARE_TYPEINFO(korvel::KorvelElement, Q_RELOCATABLE_TYPE);
